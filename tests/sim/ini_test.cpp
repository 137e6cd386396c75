// GetPrivateProfileIntA, GetPrivateProfileStringA and
// WritePrivateProfileStringA as the stand-in provides them: the tables of INI
// cases, the working directory for relative paths, a file read once however
// often it is asked, and the trace lines of the integer's read and the write.
#include "ini_cases.h"
#include "test_support.h"

#include "sim/imports/ini.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using simtest::HostTest;
using support::readFile;
using support::ScratchFolder;
using support::WorkingDirectory;
using support::writeFile;

using ProfileIntTest = HostTest;

// Puts what a case names at `path`: a file with its bytes, or none.
void place(const std::string& path, const char* text, std::string_view bytes, IniPath kind) {
    if (text != nullptr) writeFile(path, std::string(bytes));
    if (kind == IniPath::Folder) std::filesystem::create_directory(path);
    if (kind == IniPath::ZeroDeviceLink) std::filesystem::create_symlink("/dev/zero", path);
    if (kind == IniPath::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
}

// The call, on a thread of its own for a FIFO: should the read wait for a
// writer, the test fails and opens one, instead of waiting for ever.
template <typename Call>
auto withinBound(const std::string& path, IniPath kind, Call call) {
    if (kind != IniPath::Fifo) return call();
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read of a FIFO waits for a writer";
        const int writer = ::open(path.c_str(), O_WRONLY);
        if (writer >= 0) ::close(writer);
    }
    return result.get();
}

TEST_F(ProfileIntTest, ReadsEveryCaseOfTheTable) {
    const ScratchFolder folder;
    int number = 0;
    for (const IniCase& c : INI_CASES) {
        // A file per case, as Windows may keep a file it read.
        const std::string path = (folder / ("case-" + std::to_string(++number) + ".ini")).string();
        place(path, c.text, c.text != nullptr ? iniFileBytes(c) : "", c.path);
        EXPECT_EQ(withinBound(path, c.path,
                              [&] {
                                  return GetPrivateProfileIntA(c.section, c.key, c.defaultValue,
                                                               path.c_str());
                              }),
                  c.expected)
            << c.what;
    }
}

TEST_F(ProfileIntTest, ReadsEveryStringCaseOfTheTableAndLeavesNoTraceLine) {
    const ScratchFolder folder;
    int number = 0;
    for (const IniStringCase& c : INI_STRING_CASES) {
        const std::string path = (folder / ("case-" + std::to_string(++number) + ".ini")).string();
        if (c.text != nullptr) writeFile(path, std::string(iniFileBytes(c)));
        char buffer[64] = "unwritten";
        const DWORD length =
            GetPrivateProfileStringA(c.section, c.key, c.defaultValue,
                                     c.nullBuffer ? nullptr : buffer, c.size, path.c_str());
        EXPECT_EQ(std::string_view(buffer, expectedBuffer(c).size()), expectedBuffer(c)) << c.what;
        EXPECT_EQ(length, expectedResult(c)) << c.what;
    }
    EXPECT_EQ(sim::takeTrace(), std::vector<std::string>{});
}

TEST_F(ProfileIntTest, WritesEveryCaseOfTheTableAndReadsBackWhatItWrote) {
    const ScratchFolder folder;
    int number = 0;
    for (const IniWriteCase& c : INI_WRITE_CASES) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder / ("case-" + std::to_string(++number) + ".ini")).string();
        place(path, c.before, c.before != nullptr ? bytesBefore(c) : "", c.path);
        for (std::size_t i = 0; i < writeCount(c); ++i) {
            const IniWrite& w = c.writes[i];
            EXPECT_EQ(WritePrivateProfileStringA(w.section, w.key, w.value, path.c_str()), w.result)
                << "write " << i + 1;
        }
        if (c.path == IniPath::Folder) continue;
        const bool exists = std::filesystem::exists(path);
        EXPECT_EQ(exists, c.before != nullptr || c.after != nullptr);
        if (!exists) continue;
        const std::string after = readFile(path);
        EXPECT_EQ(after, bytesAfter(c));
        // What the stand-in keeps of the file is what a fresh read finds.
        for (const char* section : {"Menu", "Other", "Favourites", "Controls"}) {
            char kept[256] = {};
            char fresh[256] = {};
            const unsigned keptLength =
                GetPrivateProfileStringA(section, nullptr, "", kept, sizeof kept, path.c_str());
            const unsigned freshLength =
                sim::readProfileStringFromBytes(after, section, nullptr, "", fresh, sizeof fresh);
            EXPECT_EQ(std::string_view(kept, keptLength), std::string_view(fresh, freshLength))
                << section;
        }
    }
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
        EXPECT_EQ(WritePrivateProfileStringA("Controls", "Up", "3", "inner/Korvandel.ini"), 1);
    }
    // A new load finds the write on disk.
    sim::forgetProfileFiles();
    const WorkingDirectory inner(folder / "inner");
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./Korvandel.ini"), 3u);
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./Missing.ini"), 104u);
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, "./no-such-folder/Korvandel.ini"), 104u);
}

// The bytes this process has read from files so far.
long bytesReadSoFar() {
    const std::string io = readFile("/proc/self/io");
    const std::size_t at = io.find("rchar: ");
    return at == std::string::npos ? -1 : std::stol(io.substr(at + 7));
}

TEST_F(ProfileIntTest, ReadsALargeFileOnceForEveryKeyOfALoadAndAgainAfterTheNextLoad) {
    const ScratchFolder folder;
    const std::string path = (folder / "Korvandel.ini").string();
    constexpr std::size_t FILLER_LINES = 1 << 20;
    std::string text;
    for (std::size_t i = 0; i < FILLER_LINES; ++i) text += "; a line of nothing much\n";
    text += "[Controls]\nUp=7\n";
    writeFile(path, text);
    const long size = static_cast<long>(text.size());

    sim::forgetProfileFiles();
    const long before = bytesReadSoFar();
    for (int read = 0; read < 8; ++read) {
        EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, path.c_str()), 7u);
    }
    const long once = bytesReadSoFar() - before;
    EXPECT_GE(once, size);
    EXPECT_LT(once, 2 * size) << "the file is read once, not once a key";

    sim::forgetProfileFiles();
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, path.c_str()), 7u);
    EXPECT_GE(bytesReadSoFar() - before - once, size) << "the next load reads the file again";
}

TEST_F(ProfileIntTest, ReadsAFileAgainOnceItHasChangedOnDisk) {
    const ScratchFolder folder;
    const std::string path = (folder / "Korvandel.ini").string();
    writeFile(path, "[Controls]\nUp=1\n");
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, path.c_str()), 1u);
    writeFile(path, "[Controls]\nUp=22\n");
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, path.c_str()), 22u);
    std::filesystem::remove(path);
    EXPECT_EQ(GetPrivateProfileIntA("Controls", "Up", 104, path.c_str()), 104u);
}

TEST_F(ProfileIntTest, AFifoIsNotWaitedForNorWritten) {
    const ScratchFolder folder;
    const std::string fifo = (folder / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(
        withinBound(fifo, IniPath::Fifo,
                    [&] { return WritePrivateProfileStringA("Menu", "A", "2", fifo.c_str()); }),
        0);
    char value[8] = {};
    EXPECT_EQ(withinBound(fifo, IniPath::Fifo,
                          [&] {
                              return GetPrivateProfileStringA("Menu", "A", "none", value,
                                                              sizeof value, fifo.c_str());
                          }),
              4u);
    EXPECT_STREQ(value, "none");
}

TEST_F(ProfileIntTest, AReadOnlyFileIsNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes a read-only file";
    const ScratchFolder folder;
    const std::string readOnly = (folder / "read-only.ini").string();
    writeFile(readOnly, "[Menu]\nA=1\n");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_EQ(WritePrivateProfileStringA("Menu", "A", "2", readOnly.c_str()), 0);
    EXPECT_EQ(readFile(readOnly), "[Menu]\nA=1\n");
}

TEST_F(ProfileIntTest, WritesOneTraceLineWithTheResult) {
    const ScratchFolder folder;
    writeFile(folder / "Korvandel.ini", "[Controls]\nUp=-1\n");
    const WorkingDirectory here(folder.path());
    run("frame 2");
    GetPrivateProfileIntA("Controls", "Up", 104, "./Korvandel.ini");
    GetPrivateProfileIntA("Controls", "Open Menu", -5, "./Korvandel.ini");
    WritePrivateProfileStringA("Favourites", "WORLD_HUMAN_SMOKING", "1", "./Korvandel.ini");
    WritePrivateProfileStringA("Favourites", "WORLD_HUMAN_SMOKING", nullptr, "./Korvandel.ini");
    WritePrivateProfileStringA(nullptr, "Up", "\"5\"", "./Korvandel.ini");
    EXPECT_EQ(
        sim::takeTrace(),
        (std::vector<std::string>{
            "2 GetPrivateProfileIntA \"Controls\" \"Up\" 104 \"./Korvandel.ini\" = 4294967295",
            "2 GetPrivateProfileIntA \"Controls\" \"Open Menu\" -5 \"./Korvandel.ini\" = "
            "4294967291",
            "2 WritePrivateProfileStringA \"Favourites\" \"WORLD_HUMAN_SMOKING\" \"1\" "
            "\"./Korvandel.ini\" = 1",
            "2 WritePrivateProfileStringA \"Favourites\" \"WORLD_HUMAN_SMOKING\" null "
            "\"./Korvandel.ini\" = 1",
            "2 WritePrivateProfileStringA null \"Up\" \"\\\"5\\\"\" \"./Korvandel.ini\" = 0",
        }));
    EXPECT_EQ(readFile(folder / "Korvandel.ini"), "[Controls]\r\nUp=-1\r\n[Favourites]\r\n");
}

}  // namespace
