// GetPrivateProfileIntA and GetPrivateProfileStringA as the stand-in
// provides them: the tables of INI cases, the working directory for relative
// paths, and the one trace line of the integer's read.
#include "ini_cases.h"
#include "test_support.h"

namespace {

using simtest::HostTest;
using support::ScratchFolder;
using support::WorkingDirectory;
using support::writeFile;

using ProfileIntTest = HostTest;

TEST_F(ProfileIntTest, ReadsEveryCaseOfTheTable) {
    const ScratchFolder folder;
    const std::string path = (folder / "settings.ini").string();
    for (const IniCase& c : INI_CASES) {
        std::filesystem::remove(path);
        if (c.text != nullptr) writeFile(path, std::string(iniFileBytes(c)));
        if (c.path == IniPath::Folder) std::filesystem::create_directory(path);
        if (c.path == IniPath::ZeroDeviceLink) std::filesystem::create_symlink("/dev/zero", path);
        EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, c.defaultValue, path.c_str()), c.expected)
            << c.what;
    }
}

TEST_F(ProfileIntTest, ReadsEveryStringCaseOfTheTableAndLeavesNoTraceLine) {
    const ScratchFolder folder;
    const std::string path = (folder / "settings.ini").string();
    for (const IniStringCase& c : INI_STRING_CASES) {
        std::filesystem::remove(path);
        if (c.text != nullptr) writeFile(path, c.text);
        char buffer[64] = "unwritten";
        const DWORD length = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer,
                                                      c.size, path.c_str());
        EXPECT_STREQ(buffer, c.expected) << c.what;
        EXPECT_EQ(length, std::strlen(c.expected)) << c.what;
    }
    EXPECT_EQ(sim::takeTrace(), std::vector<std::string>{});
}

TEST_F(ProfileIntTest, TakesARelativePathFromTheWorkingDirectory) {
    const ScratchFolder folder;
    std::filesystem::create_directory(folder / "inner");
    writeFile(folder / "Korvandel.ini", "[Controls]\nUp=1\n");
    writeFile(folder / "inner" / "Korvandel.ini", "[Controls]\nUp=2\n");
    {
        const WorkingDirectory here(folder.path());
        EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./Korvandel.ini"), 1u);
        EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "inner/Korvandel.ini"), 2u);
    }
    const WorkingDirectory inner(folder / "inner");
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./Korvandel.ini"), 2u);
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./Missing.ini"), 104u);
}

TEST_F(ProfileIntTest, WritesOneTraceLineWithTheResult) {
    const ScratchFolder folder;
    writeFile(folder / "Korvandel.ini", "[Controls]\nUp=-1\n");
    const WorkingDirectory here(folder.path());
    run("frame 2");
    GetPrivateProfileIntA("Controls", "Up", 104, "./Korvandel.ini");
    GetPrivateProfileIntA("Controls", "Open Menu", -5, "./Korvandel.ini");
    EXPECT_EQ(
        sim::takeTrace(),
        (std::vector<std::string>{
            "2 GetPrivateProfileIntA \"Controls\" \"Up\" 104 \"./Korvandel.ini\" = 4294967295",
            "2 GetPrivateProfileIntA \"Controls\" \"Open Menu\" -5 \"./Korvandel.ini\" = "
            "4294967291",
        }));
}

}  // namespace
