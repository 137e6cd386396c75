// The corpora of the settings and session fuzzers, replayed on the stand-in.
#include "corpus_replay.h"
#include "targets.h"

TEST(FuzzCorpus, SettingsFilesReplayCleanly) { replayCorpus("settings", fuzzSettings); }

TEST(FuzzCorpus, SessionFilesReplayCleanly) { replayCorpus("session", fuzzSession); }
