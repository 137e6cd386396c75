// The session fuzzer's corpus, replayed on the stand-in, and its seeds.
#include "corpus_replay.h"
#include "targets.h"

#include "sim/session/commands.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

TEST(FuzzCorpus, SessionFilesReplayCleanly) { replayCorpus("session", fuzzSession); }

// Every command of the table begins a line of one of the corpus's seeds, so
// that the fuzzer starts from each.
TEST(FuzzCorpus, SessionSeedsHoldEveryCommand) {
    std::set<std::string, std::less<>> heads;
    const std::filesystem::path folder = std::filesystem::path(KORVANDEL_FUZZ_CORPUS) / "session";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        for (std::string line; std::getline(file, line);) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos) continue;
            heads.insert(line.substr(start, line.find_first_of(" \t\r#", start) - start));
        }
    }
    for (const sim::CommandRow& row : sim::commandTable()) {
        EXPECT_TRUE(heads.contains(row.name)) << row.name << " begins no line of " << folder;
    }
}
