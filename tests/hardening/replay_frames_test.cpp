// The frame and settings fuzzers' corpora, replayed on the null host.
#include "corpus_replay.h"
#include "targets.h"

TEST(FuzzCorpus, FramesReplayCleanly) { replayCorpus("frames", fuzzFrames); }

TEST(FuzzCorpus, SettingsFilesReplayCleanly) { replayCorpus("settings", fuzzSettings); }
