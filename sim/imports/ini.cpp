// INI files as Windows reads and writes them for GetPrivateProfileIntA,
// GetPrivateProfileStringA and WritePrivateProfileStringA.
//
// Reading. Windows reads as many bytes as the file's size gives (a FIFO or
// a device such as /dev/zero reads as an empty file, a folder cannot be
// opened) and turns them into UTF-16: a file that starts with a UTF-8
// byte-order mark is UTF-8, one that starts with a UTF-16 mark is UTF-16 of
// that byte order, any other is in the ANSI code page (1252). Lines end at
// runs of CR and LF. A line is trimmed of blanks (tab, LF, VT, FF, CR, space
// and Ctrl-Z); "[" up to its line's last "]" is a section, its name trimmed;
// any other line is a key, its name up to the first "=" and its value after
// it, both trimmed, or without "=" a key with no value. There are no
// comments: ";Up=5" is a key ";Up". Blank lines are dropped, and so is an
// empty-named line after another empty-named one. A name or a value counts
// up to its first NUL, blanks before the NUL staying.
//
// Finding. Names are compared without regard to case, in ASCII only ("É"
// and "é" differ). A read or a new value takes the names asked for trimmed,
// searches the first section of the name and finds its first key of the
// name; a deletion takes them as given, and a key's deletion searches every
// section of the name.
//
// The answers are UTF-16 turned back into the ANSI code page, each character
// one byte: its own, its best fit ("１" gives "1") or '?' (so a surrogate
// pair gives "??"). The number of GetPrivateProfileIntA is the value as
// GetPrivateProfileStringA gives it into a buffer of 30, read as Windows'
// string-to-integer conversion with base 0 reads it (profileTextToInt).
//
// Writing. Windows rewrites the whole file from what it read, as
// profileBytes says, and only when something changed: a key replaced where
// it stands, a new key at the end of the first section of its name, a new
// section at the end of the file, a key's line or a section with its lines
// taken out. Blank lines, blanks around names and values, the text after a
// section's "]" and every line's end (now CRLF) are lost; comments, other
// keys and sections and the encoding stay.
#include "sim/imports/ini.h"

#include "sim/imports/code_page_1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {
namespace {

using Units = std::u16string_view;

// GetPrivateProfileIntA reads the value into a buffer of this many.
constexpr unsigned INT_BUFFER = 30;
constexpr char16_t REPLACEMENT = 0xFFFD;

bool isBlank(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }

Units trimmed(Units text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A name or a value as the comparisons and the writing see it.
Units upToNul(Units text) { return text.substr(0, text.find(u'\0')); }

char16_t lower(char16_t c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

bool sameName(Units a, Units b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// ---- Code pages -----------------------------------------------------------

std::u16string wideFromAnsi(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char b) { return cp1252::toUnicode(static_cast<unsigned char>(b)); });
    return text;
}

// UTF-8 as Windows decodes it: a lead byte takes as many continuation bytes
// as follow it, up to its length, and gives one U+FFFD where they are too
// few or its first one already makes an overlong form, a surrogate or a code
// point past U+10FFFF. A sequence longer than what is left of the file takes
// the rest of it.
std::u16string wideFromUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at++]);
        if (lead < 0x80) {
            text += lead;
            continue;
        }
        const unsigned trail = lead >= 0xC2 && lead <= 0xDF   ? 1
                               : lead >= 0xE0 && lead <= 0xEF ? 2
                               : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                              : 0;
        if (trail > 0 && at + trail > bytes.size()) {
            text += REPLACEMENT;
            break;
        }
        std::uint32_t code = lead & (0x3F >> trail);
        bool whole = trail > 0;
        for (unsigned i = 0; i < trail && whole; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at]);
            whole = (next & 0xC0) == 0x80;
            if (!whole) break;
            code = (code << 6) | (next & 0x3F);
            ++at;
            if (i > 0) continue;
            if (trail == 2) whole = code >= 0x20 && (code < 0x360 || code > 0x37F);
            if (trail == 3) whole = code >= 0x10 && code < 0x110;
        }
        if (!whole) {
            text += REPLACEMENT;
        } else if (code >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

void appendUtf8(std::string& out, Units text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

std::u16string wideFromUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] =
            static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    return text;
}

// An argument of an "A" function as Windows passes it on; none for null.
std::optional<std::u16string> argument(const char* text) {
    if (text == nullptr) return std::nullopt;
    return wideFromAnsi(text);
}

// ---- Reading --------------------------------------------------------------

Units textOf(const Profile& profile, ProfileText place) {
    return Units(profile.text).substr(place.at, place.size);
}

ProfileText placeOf(const Profile& profile, Units part) {
    return {static_cast<std::uint32_t>(part.data() - profile.text.data()),
            static_cast<std::uint32_t>(part.size())};
}

ProfileText appendText(Profile& profile, Units part) {
    const auto at = static_cast<std::uint32_t>(profile.text.size());
    profile.text += part;
    return {at, static_cast<std::uint32_t>(part.size())};
}

Units leftTrimmed(Units text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The name asked for: blanks dropped from both ends.
Units askedName(const std::u16string& name) { return trimmed(name); }

void parseLines(Profile& profile) {
    const Units text = profile.text;
    profile.sections.emplace_back();
    const ProfileKey* previous = nullptr;
    std::size_t next = 0;
    while (next < text.size()) {
        const std::size_t start = next;
        while (next < text.size() && text[next] != '\n' && text[next] != '\r') ++next;
        const Units line = trimmed(text.substr(start, next - start));
        while (next < text.size() && (text[next] == '\n' || text[next] == '\r')) ++next;
        if (line.empty()) continue;

        if (line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != Units::npos) {
                profile.sections.push_back(
                    {placeOf(profile, trimmed(line.substr(1, close - 1))), {}});
                previous = nullptr;
                continue;
            }
        }
        ProfileKey key;
        const std::size_t equals = line.find('=');
        Units name = line;
        if (equals != Units::npos) {
            name = trimmed(line.substr(0, equals));
            key.value = placeOf(profile, leftTrimmed(line.substr(equals + 1)));
            key.hasValue = true;
        }
        key.name = placeOf(profile, name);
        const bool previousUnnamed =
            previous != nullptr && (previous->name.size == 0 || text[previous->name.at] == 0);
        if (name.empty() && previousUnnamed) continue;
        std::vector<ProfileKey>& keys = profile.sections.back().keys;
        keys.push_back(key);
        previous = &keys.back();
    }
}

// The first section of the name, of a profile to read or to change.
template <typename ProfileType>
auto findSection(ProfileType& profile, Units name) -> decltype(&profile.sections.front()) {
    for (auto& section : profile.sections) {
        if (sameName(upToNul(textOf(profile, section.name)), name)) return &section;
    }
    return nullptr;
}

template <typename SectionType>
auto findKey(const Profile& profile, SectionType& section, Units name)
    -> decltype(&section.keys.front()) {
    for (auto& key : section.keys) {
        if (sameName(upToNul(textOf(profile, key.name)), name)) return &key;
    }
    return nullptr;
}

// The W buffer Windows fills before it turns it into the A one.
struct WideBuffer {
    std::u16string units;
    explicit WideBuffer(unsigned size) : units(size, u'\0') {}
    unsigned size() const { return static_cast<unsigned>(units.size()); }
    unsigned length(unsigned from = 0) const {
        return static_cast<unsigned>(Units(units).substr(from).find(u'\0'));
    }
    // Up to `room` - 1 units of `text`, then a NUL.
    void copy(unsigned at, Units text, unsigned room) {
        if (room == 0) return;
        text = upToNul(text).substr(0, room - 1);
        std::copy(text.begin(), text.end(), units.begin() + at);
        units[at + text.size()] = u'\0';
    }
};

// A value or a default as Windows copies it: matching quotes around it go,
// though when the value fills the buffer only the opening one does and the
// last character that fitted goes in place of the closing one.
void copyEntry(WideBuffer& buffer, Units value) {
    value = upToNul(value);
    bool quoted = false;
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        quoted = true;
        value.remove_prefix(1);
    }
    buffer.copy(0, value, buffer.size());
    const unsigned copied = buffer.length();
    if (quoted && buffer.size() >= value.size() && copied > 0) buffer.units[copied - 1] = u'\0';
}

// The names of the sections, each with its NUL, and one NUL more.
unsigned sectionNames(const Profile& profile, WideBuffer& buffer) {
    if (buffer.size() == 1) return 0;
    unsigned room = buffer.size() - 1;
    unsigned at = 0;
    for (const ProfileSection& section : profile.sections) {
        const Units raw = textOf(profile, section.name);
        if (raw.empty() || raw[0] == 0) continue;
        const Units name = upToNul(raw);
        const unsigned needed = static_cast<unsigned>(name.size()) + 1;
        if (needed >= room) {
            buffer.copy(at, name, room);
            at += room;
            buffer.units[at] = u'\0';
            return buffer.size() - 2;
        }
        buffer.copy(at, name, needed);
        at += needed;
        room -= needed;
    }
    buffer.units[at] = u'\0';
    return at;
}

// The names of a section's keys that have a value, each with its NUL, and
// one NUL more; lines starting with ';' are left out. Cut to fit, the last
// name is followed by two NULs.
unsigned sectionKeys(const Profile& profile, Units sectionName, WideBuffer& buffer) {
    for (const ProfileSection& section : profile.sections) {
        if (!sameName(upToNul(textOf(profile, section.name)), sectionName)) continue;
        unsigned room = buffer.size();
        unsigned at = 0;
        for (const ProfileKey& key : section.keys) {
            if (room <= 2) break;
            const Units name = upToNul(textOf(profile, key.name));
            if (!key.hasValue || (!name.empty() && name[0] == ';')) continue;
            buffer.copy(at, name, room - 1);
            const unsigned copied = buffer.length(at);
            room -= copied + 1;
            at += copied + 1;
            if (room < 2) break;
        }
        buffer.units[at] = u'\0';
        // A buffer of one holds no name (where Windows writes before it).
        if (room <= 1 && at > 0) {
            buffer.units[at - 1] = u'\0';
            return buffer.size() - 2;
        }
        return buffer.size() - room;
    }
    buffer.units[0] = u'\0';
    if (buffer.size() > 1) buffer.units[1] = u'\0';
    return 0;
}

// GetPrivateProfileStringW.
unsigned wideString(const Profile* profile, const std::optional<std::u16string>& section,
                    const std::optional<std::u16string>& key, std::u16string defaultValue,
                    WideBuffer& buffer) {
    if (!section) return profile != nullptr ? sectionNames(*profile, buffer) : 0;
    if (!key) {
        const unsigned length = profile != nullptr ? sectionKeys(*profile, *section, buffer) : 0;
        if (profile == nullptr) buffer.units[0] = u'\0';
        if (buffer.units[0] != u'\0') return length;
        copyEntry(buffer, defaultValue);
        return buffer.length();
    }
    const std::size_t kept = defaultValue.find_last_not_of(u' ');
    if (!defaultValue.empty()) defaultValue.resize(kept == std::u16string::npos ? 1 : kept + 1);
    if (profile == nullptr) {
        buffer.copy(0, defaultValue, buffer.size());
        return buffer.length();
    }
    const ProfileSection* found = findSection(*profile, askedName(*section));
    const ProfileKey* value =
        found != nullptr ? findKey(*profile, *found, askedName(*key)) : nullptr;
    copyEntry(buffer, value != nullptr && value->hasValue ? textOf(*profile, value->value)
                                                          : Units(defaultValue));
    return buffer.length();
}

// Windows' string-to-integer conversion with base 0, kept modulo 2^32.
unsigned profileTextToInt(Units text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] <= ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    unsigned base = 10;
    if (text.size() - at >= 2 && text[at] == '0') {
        const char16_t prefix = text[at + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) at += 2;
    }
    std::uint32_t total = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        const unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'a' && c <= 'z' ? c - 'a' + 10
                               : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                      : base;
        if (digit >= base) break;
        total = total * base + digit;
    }
    return negative ? 0U - total : total;
}

// ---- Writing --------------------------------------------------------------

void appendEncoded(std::string& out, Units text, ProfileEncoding encoding) {
    switch (encoding) {
        case ProfileEncoding::Ansi:
            for (const char16_t c : text) out += static_cast<char>(cp1252::fromUnicode(c));
            break;
        case ProfileEncoding::Utf8: appendUtf8(out, text); break;
        case ProfileEncoding::Utf16Le:
        case ProfileEncoding::Utf16Be:
            for (const char16_t c : text) {
                const char low = static_cast<char>(c & 0xFF);
                const char high = static_cast<char>(c >> 8);
                out += encoding == ProfileEncoding::Utf16Le ? low : high;
                out += encoding == ProfileEncoding::Utf16Le ? high : low;
            }
            break;
    }
}

bool deleteSection(Profile& profile, Units name) {
    for (auto section = profile.sections.begin(); section != profile.sections.end(); ++section) {
        if (sameName(upToNul(textOf(profile, section->name)), name)) {
            profile.sections.erase(section);
            return true;
        }
    }
    return false;
}

// Every section of the name is searched for the key, the name not trimmed.
bool deleteKey(Profile& profile, Units sectionName, Units keyName) {
    for (ProfileSection& section : profile.sections) {
        if (!sameName(upToNul(textOf(profile, section.name)), sectionName)) continue;
        for (auto key = section.keys.begin(); key != section.keys.end(); ++key) {
            if (sameName(upToNul(textOf(profile, key->name)), keyName)) {
                section.keys.erase(key);
                return true;
            }
        }
    }
    return false;
}

// A new section or key keeps the blanks after its name, not those before.
bool setValue(Profile& profile, const std::u16string& sectionName, const std::u16string& keyName,
              const std::u16string& value) {
    ProfileSection* section = findSection(profile, askedName(sectionName));
    if (section == nullptr) {
        const ProfileText name = appendText(profile, leftTrimmed(sectionName));
        profile.sections.push_back({name, {}});
        section = &profile.sections.back();
    }
    ProfileKey* key = findKey(profile, *section, askedName(keyName));
    if (key == nullptr) {
        const ProfileText name = appendText(profile, leftTrimmed(keyName));
        section->keys.push_back({name, {}, false});
        key = &section->keys.back();
    }
    const Units wanted = leftTrimmed(value);
    if (key->hasValue && upToNul(textOf(profile, key->value)) == wanted) return false;
    key->value = appendText(profile, wanted);
    key->hasValue = true;
    return true;
}

// ---- Files ----------------------------------------------------------------

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

struct KeptFile {
    std::string path;
    FileIdentity identity;
    Profile profile;
};

std::vector<KeptFile> keptFiles;

// The files held open by another program, by their absolute paths.
std::vector<std::filesystem::path> heldFiles;

std::filesystem::path absolutePath(const std::string& path) {
    std::error_code error;
    return std::filesystem::absolute(path, error).lexically_normal();
}

// The one file answered from memory, if any.
struct AnsweredFile {
    std::filesystem::path path;
    Profile profile;
};
std::optional<AnsweredFile> answeredFile;

Profile* answeredProfile(const std::string& path) {
    if (!answeredFile || answeredFile->path != absolutePath(path)) return nullptr;
    return &answeredFile->profile;
}

bool isHeld(const std::string& path) {
    return !heldFiles.empty() &&
           std::find(heldFiles.begin(), heldFiles.end(), absolutePath(path)) != heldFiles.end();
}

KeptFile* keptFile(const std::string& path) {
    for (KeptFile& file : keptFiles) {
        if (file.path == path) return &file;
    }
    return nullptr;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool readAll(int fd, std::string& bytes) {
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

// A missing file is an empty one, where its folder exists.
bool folderExists(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return std::filesystem::is_directory(folder.empty() ? "." : folder, error);
}

// The profile of the file, read once and kept while the file stays as it
// was; null when Windows could not open it. With `forWriting`, a file that
// cannot be written, or is not a plain file, cannot be opened either.
Profile* openProfile(const char* fileName, bool forWriting) {
    static Profile empty;
    if (fileName == nullptr) return nullptr;
    const std::string path = fileName;
    if (Profile* answered = answeredProfile(path)) return answered;
    if (forWriting && isHeld(path)) return nullptr;
    // Never blocks on a FIFO, nor waits for a device.
    const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const Descriptor file(::open(fileName, flags));
    if (file.get() < 0) {
        if (errno != ENOENT || !folderExists(path)) return nullptr;
        std::erase_if(keptFiles, [&](const KeptFile& kept) { return kept.path == path; });
        empty = parseProfile({});
        return &empty;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode)) return nullptr;
    if (!S_ISREG(status.st_mode)) {
        if (forWriting) return nullptr;
        empty = parseProfile({});
        return &empty;
    }
    const FileIdentity identity = identityOf(status);
    KeptFile* kept = keptFile(path);
    if (kept != nullptr && kept->identity == identity) return &kept->profile;

    // Windows reads the size's low 32 bits.
    std::string bytes(static_cast<std::uint32_t>(status.st_size), '\0');
    if (!readAll(file.get(), bytes)) return nullptr;
    if (kept == nullptr) kept = &keptFiles.emplace_back(KeptFile{path, {}, {}});
    kept->identity = identity;
    kept->profile = parseProfile(bytes);
    return &kept->profile;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    Descriptor file(::open(path.c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.get() < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return file.close();
}

void keep(const std::string& path, Profile profile) {
    struct stat status {};
    std::erase_if(keptFiles, [&](const KeptFile& kept) { return kept.path == path; });
    if (::stat(path.c_str(), &status) != 0) return;
    keptFiles.push_back({path, identityOf(status), std::move(profile)});
}

}  // namespace

Profile parseProfile(std::string_view bytes) {
    constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
    Profile profile;
    if (bytes.starts_with(UTF8_BOM)) {
        profile.encoding = ProfileEncoding::Utf8;
        profile.text = wideFromUtf8(bytes.substr(UTF8_BOM.size()));
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool littleEndian = bytes[0] == '\xFF';
        profile.encoding = littleEndian ? ProfileEncoding::Utf16Le : ProfileEncoding::Utf16Be;
        profile.text = wideFromUtf16(bytes.substr(2), littleEndian);
    } else {
        profile.text = wideFromAnsi(bytes);
    }
    parseLines(profile);
    return profile;
}

std::string profileBytes(const Profile& profile) {
    std::string out;
    switch (profile.encoding) {
        case ProfileEncoding::Ansi: break;
        case ProfileEncoding::Utf8: out = "\xEF\xBB\xBF"; break;
        case ProfileEncoding::Utf16Le: out = "\xFF\xFE"; break;
        case ProfileEncoding::Utf16Be: out = "\xFE\xFF"; break;
    }
    std::u16string line;
    for (const ProfileSection& section : profile.sections) {
        const Units name = textOf(profile, section.name);
        if (!name.empty() && name[0] != 0) {
            // One unit, not a literal: GCC 12 at -O3 warns of an overlap in
            // assigning the literal that cannot happen.
            line.assign(1, u'[');
            line += upToNul(name);
            line += u"]\r\n";
            appendEncoded(out, line, profile.encoding);
        }
        for (const ProfileKey& key : section.keys) {
            line = upToNul(textOf(profile, key.name));
            if (key.hasValue) {
                line += u'=';
                line += upToNul(textOf(profile, key.value));
            }
            line += u"\r\n";
            appendEncoded(out, line, profile.encoding);
        }
    }
    return out;
}

unsigned profileString(const Profile* profile, const char* section, const char* key,
                       const char* defaultValue, char* buffer, unsigned size) {
    if (buffer == nullptr || size == 0) return 0;
    WideBuffer wide(size);
    const unsigned length =
        wideString(profile, argument(section), argument(key),
                   wideFromAnsi(defaultValue != nullptr ? defaultValue : ""), wide);
    for (unsigned i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(cp1252::fromUnicode(wide.units[i]));
    buffer[length] = '\0';
    return length;
}

unsigned profileInt(const Profile* profile, const char* section, const char* key,
                    int defaultValue) {
    WideBuffer wide(INT_BUFFER);
    const unsigned length = wideString(profile, argument(section), argument(key), u"", wide);
    if (length == 0 || wide.units[0] == u'\0') return static_cast<unsigned>(defaultValue);
    return profileTextToInt(Units(wide.units).substr(0, wide.length()));
}

std::optional<bool> changeProfile(Profile& profile, const char* section, const char* key,
                                  const char* value) {
    if (section == nullptr) return std::nullopt;
    const std::u16string sectionName = wideFromAnsi(section);
    if (key == nullptr) return deleteSection(profile, sectionName);
    const std::u16string keyName = wideFromAnsi(key);
    if (value == nullptr) return deleteKey(profile, sectionName, keyName);
    return setValue(profile, sectionName, keyName, wideFromAnsi(value));
}

unsigned readProfileIntFromBytes(std::string_view fileBytes, const char* section, const char* key,
                                 int defaultValue) {
    const Profile profile = parseProfile(fileBytes);
    return profileInt(&profile, section, key, defaultValue);
}

unsigned readProfileStringFromBytes(std::string_view fileBytes, const char* section,
                                    const char* key, const char* defaultValue, char* buffer,
                                    unsigned size) {
    const Profile profile = parseProfile(fileBytes);
    return profileString(&profile, section, key, defaultValue, buffer, size);
}

unsigned readProfileInt(const char* section, const char* key, int defaultValue,
                        const char* fileName) {
    return profileInt(openProfile(fileName, false), section, key, defaultValue);
}

unsigned readProfileString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, unsigned size, const char* fileName) {
    if (buffer == nullptr || size == 0) return 0;
    return profileString(openProfile(fileName, false), section, key, defaultValue, buffer, size);
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName) {
    // All three null asks Windows to write out what it keeps, and fails.
    if (section == nullptr && key == nullptr && value == nullptr) return false;
    Profile* opened = openProfile(fileName, true);
    if (opened == nullptr) return false;
    Profile profile = *opened;
    const std::optional<bool> changed = changeProfile(profile, section, key, value);
    if (!changed) return false;
    if (!*changed) return true;
    const std::string bytes = profileBytes(profile);
    if (Profile* answered = answeredProfile(fileName)) {
        *answered = parseProfile(bytes);
        return true;
    }
    if (!writeFile(fileName, bytes)) return false;
    // Kept as a read of the file now finds it.
    keep(fileName, parseProfile(bytes));
    return true;
}

void answerProfileFile(const std::string& path, std::string_view bytes) {
    answeredFile = AnsweredFile{absolutePath(path), parseProfile(bytes)};
}

bool holdProfileFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    heldFiles.push_back(absolutePath(path));
    return true;
}

void forgetProfileFiles() { keptFiles.clear(); }

}  // namespace sim
