// The session fuzzer's corpus, replayed on the stand-in.
#include "corpus_replay.h"
#include "targets.h"

TEST(FuzzCorpus, SessionFilesReplayCleanly) { replayCorpus("session", fuzzSession); }
