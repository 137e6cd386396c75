// The INI tables against Windows' own reader and writer: ini_cases_check.exe
// under Wine, in a scratch folder of this run's own that holds the link to
// /dev/zero and the FIFO the tables name. A start that Wine itself failed is
// made again, as every Wine test's is.
#include "support/run.h"
#include "support/scratch.h"
#include "support/wine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

TEST(IniCases, AgreeWithWindows) {
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr)
        << "WINEPREFIX is not set; Wine would make its prefix in the home";
    const support::ScratchFolder folder;
    std::filesystem::create_symlink("/dev/zero", folder / "zero-device-link.ini");
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    const support::RunResult result = support::runUnderWine(
        {.arguments = {INI_CASES_CHECK_EXE, "zero-device-link.ini", "fifo.ini"},
         .folder = folder.path()});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(" cases agree"), std::string::npos) << result.out;
}

}  // namespace
