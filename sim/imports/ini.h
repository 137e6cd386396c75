// INI files the way Windows' GetPrivateProfileIntA, GetPrivateProfileStringA
// and WritePrivateProfileStringA read and write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A file as Windows holds it once read: its text in UTF-16, and its
// sections and lines as places in that text. A name or a value is what its
// line held between its blanks, a NUL too; it counts up to its first NUL.
struct ProfileText {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

struct ProfileKey {
    ProfileText name;
    ProfileText value;
    bool hasValue = false;  // false for a line without '='
};

struct ProfileSection {
    ProfileText name;  // empty for the lines before the first section
    std::vector<ProfileKey> keys;
};

enum class ProfileEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

struct Profile {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::u16string text;
    std::vector<ProfileSection> sections;  // the first has no name
};

// The file's bytes read as Windows reads them; no bytes is a missing file.
Profile parseProfile(std::string_view fileBytes);

// The bytes Windows writes for the profile: every section and line in
// order, each line ending in CRLF, in the encoding it was read in.
std::string profileBytes(const Profile& profile);

// GetPrivateProfileStringA on a profile at hand, or on a file that could not
// be opened (a null profile): the result and the buffer as Windows leaves
// them, for every argument null or not.
unsigned profileString(const Profile* profile, const char* section, const char* key,
                       const char* defaultValue, char* buffer, unsigned size);

// GetPrivateProfileIntA on a profile at hand, or on a file that could not be
// opened.
unsigned profileInt(const Profile* profile, const char* section, const char* key, int defaultValue);

// WritePrivateProfileStringA's change to a profile: a value set, a key
// deleted (null value), or a section deleted (null key). Whether the
// profile changed; none when Windows refuses the arguments.
std::optional<bool> changeProfile(Profile& profile, const char* section, const char* key,
                                  const char* value);

// The same reads of a file whose bytes are at hand.
unsigned readProfileIntFromBytes(std::string_view fileBytes, const char* section, const char* key,
                                 int defaultValue);
unsigned readProfileStringFromBytes(std::string_view fileBytes, const char* section,
                                    const char* key, const char* defaultValue, char* buffer,
                                    unsigned size);

// The whole calls on a file. A file is read once and kept until it changes
// on disk or the next forgetProfileFiles; a write goes to disk at once.
unsigned readProfileInt(const char* section, const char* key, int defaultValue,
                        const char* fileName);
unsigned readProfileString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, unsigned size, const char* fileName);
bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName);

// From now on a write of the file at `path` fails, as Windows' does while
// another program holds the file open sharing it for reading alone; reads
// go on. False when there is no such file.
bool holdProfileFile(const std::string& path);

// From now on the file at `path` is `bytes`, held in memory: reads take
// them, writes change them, and the file on disk is neither read nor
// written, across loads too.
void answerProfileFile(const std::string& path, std::string_view bytes);

// Drops every file kept, so that the next read reads its file again.
void forgetProfileFiles();

}  // namespace sim
