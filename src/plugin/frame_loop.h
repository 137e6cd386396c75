// The script: an endless loop of one pass per game frame.
#pragma once

// One pass, as the script makes it after each yield: the frame, then with
// the menu closed the open test, else the page's rows, the page change a
// row asked for, and navigation. Drivers that run frames on their own (the
// benchmarks, the allocation test, the frame fuzzer) call it directly.
void runFramePass();

// The registered script; it never returns.
void scriptMain();
