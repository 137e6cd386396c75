// The frame fuzzer's corpus, replayed on the null host.
#include "corpus_replay.h"
#include "targets.h"

TEST(FuzzCorpus, FramesReplayCleanly) { replayCorpus("frames", fuzzFrames); }
