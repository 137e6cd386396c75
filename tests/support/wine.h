// Runs of Windows programs under Wine, for the tests that hold the Windows
// build against the Linux one.
#pragma once

#include "support/run.h"

namespace support {

// How often a start that Wine itself failed is made again.
inline constexpr int WINE_START_RETRIES = 2;

// Runs `wine PROGRAM ARGUMENTS...`, the command's first argument being the
// Windows program. On a busy machine Wine now and then ends a start with
// exit code 1 before the program runs, writing nothing at all; every exit 1
// of the stand-in's programs says why on standard error, and they write
// their trace or their help to standard output. Such a start is made again,
// at most WINE_START_RETRIES times, and each one is told on standard error.
// A standard error the command inherits is caught for that and passed on.
RunResult runUnderWine(Command command);

// Whether a run's result is a start that Wine failed, as above.
bool isFailedWineStart(const RunResult& result, const Command& command);

}  // namespace support
