// What GetPrivateProfileIntA and GetPrivateProfileStringA return for a range
// of INI files, and what WritePrivateProfileStringA leaves of them: plain
// data, so that the same tables can be held against any implementation of
// them. A null text means that the file does not exist.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What stands at a case's path in place of a file with its text.
enum class IniPath {
    File,
    Folder,
    // A symbolic link to /dev/zero, which reads as zeros without end and
    // whose size is 0.
    ZeroDeviceLink,
    // A FIFO that nothing writes to: opening it to read may wait for ever.
    Fifo,
};

struct IniCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    int defaultValue;
    unsigned expected;
    std::size_t bytes = 0;  // the file's size, for a text with NUL bytes in it
    IniPath path = IniPath::File;
};

// The bytes of a case's file.
inline std::string_view iniFileBytes(const IniCase& c) {
    return c.bytes != 0 ? std::string_view(c.text, c.bytes) : std::string_view(c.text);
}

// "[Controls]\nUp=5\n" in UTF-16, little-endian, with its byte-order mark.
inline constexpr char UTF16_INI[] =
    "\xFF\xFE[\0C\0o\0n\0t\0r\0o\0l\0s\0]\0\n\0U\0p\0=\0"
    "5\0\n\0";

// "[Controls]\nUp=" and a fullwidth "１" (U+FF11), in UTF-16 LE.
inline constexpr char UTF16_FULLWIDTH_INI[] =
    "\xFF\xFE[\0C\0o\0n\0t\0r\0o\0l\0s\0]\0\n\0U\0p\0=\0"
    "\x11\xFF\n\0";

// "[Menu]\nF=" and "é" (U+00E9, two bytes in UTF-8), "一" (U+4E00, three) and
// "😀" (U+1F600, a surrogate pair), in UTF-16 LE.
inline constexpr char UTF16_BEYOND_ASCII_INI[] =
    "\xFF\xFE[\0M\0e\0n\0u\0]\0\n\0F\0=\0"
    "\xE9\0\x00\x4E\x3D\xD8\x00\xDE\n\0";

// The same in UTF-16 BE: "[Menu]\nF=é一😀\n".
inline constexpr char UTF16_BE_BEYOND_ASCII_INI[] =
    "\xFE\xFF\0[\0M\0e\0n\0u\0]\0\n\0F\0="
    "\0\xE9\x4E\x00\xD8\x3D\xDE\x00\0\n";

// "[Menu]\nF\u212A=1\n" (the Kelvin sign, whose lower case is "k"), UTF-16 LE.
// Windows compares names in ASCII case only.
inline constexpr char UTF16_KELVIN_INI[] = "\xFF\xFE[\0M\0e\0n\0u\0]\0\n\0F\0\x2A\x21=\0001\0\n\0";

inline constexpr IniCase INI_CASES[] = {
    {"a plain value", "[Controls]\nOpen Menu=120\n", "Controls", "Open Menu", 119, 120},
    {"no file", nullptr, "Controls", "Open Menu", 119, 119},
    {"an empty file", "", "Controls", "Open Menu", 119, 119},
    {"no such section", "[Other]\nOpen Menu=120\n", "Controls", "Open Menu", 119, 119},
    {"no such key", "[Controls]\nUp=1\n", "Controls", "Open Menu", 119, 119},
    {"a key of another section", "[Controls]\nUp=1\n[Other]\nDown=3\n", "Controls", "Down", 98, 98},
    {"section and key in another case", "[CONTROLS]\nopen menu=7\n", "Controls", "Open Menu", 119,
     7},
    {"blanks around names and values", "  [ Controls ]  \n \t Open Menu \t=  42 \t\n", "Controls",
     "Open Menu", 119, 42},
    {"a blank inside a name counts", "[Controls]\nOpenMenu=5\n", "Controls", "Open Menu", 119, 119},
    {"a key named like the start of another", "[Controls]\nUpper=4\n", "Controls", "Up", 104, 104},
    {"the first key of a name wins", "[Controls]\nUp=1\nup=2\n", "Controls", "Up", 104, 1},
    {"the first section of a name wins", "[Controls]\nUp=1\n[controls]\nUp=2\n", "Controls", "Up",
     104, 1},
    {"a later section of the same name is not searched", "[Controls]\nUp=1\n[Controls]\nDown=3\n",
     "Controls", "Down", 98, 98},
    {"keys before any section belong to none", "Up=5\n[Controls]\nDown=2\n", "Controls", "Up", 104,
     104},
    {"a line starting with ';' hides no key", "[Controls]\n;Up=5\nUp=6\n", "Controls", "Up", 104,
     6},
    {"a line starting with ';' is a key, not a comment", "[Controls]\n;Up=5\n", "Controls", ";Up",
     104, 5},
    {"text after a section's ']'", "[Controls] ; the keys\nUp=5\n", "Controls", "Up", 104, 5},
    {"a section name ends at the last ']' of its line", "[Controls]]\nOpen Menu=120\n", "Controls",
     "Open Menu", 119, 119},
    {"a section name with a ']' in it", "[Controls]]\nUp=5\n", "Controls]", "Up", 104, 5},
    {"a ']' after a section's text", "[Controls] ; the keys]\nUp=5\n", "Controls", "Up", 104, 104},
    {"blanks inside a section name before its last ']'", "[Controls ]x ]\nUp=5\n", "Controls ]x",
     "Up", 104, 5},
    {"a NUL ends a section name", "[Controls\0 and more]\nUp=5\n", "Controls", "Up", 104, 5, 26},
    {"a NUL ends a section name before its last ']'", "[Controls\0]x]\nUp=5\n", "Controls", "Up",
     104, 5, 19},
    {"blanks before a section name's NUL stay", "[ Controls \0]\nUp=5\n", "Controls", "Up", 104,
     104, 19},
    {"a NUL first in a section name leaves it empty", "[\0Controls]\nUp=5\n", "Controls", "Up", 104,
     104, 17},
    {"a NUL ends a key name", "[Controls]\nUp\0 and more=5\n", "Controls", "Up", 104, 5, 26},
    {"blanks before a key name's NUL stay", "[Controls]\nUp \0 x=5\n", "Controls", "Up", 104, 104,
     20},
    {"a line that starts with a NUL is a key, not a section", "[Controls]\n\0[Other]\nUp=5\n",
     "Controls", "Up", 104, 5, 25},
    {"a section line without ']'", "[Controls\nUp=5\n", "Controls", "Up", 104, 104},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[Controls]\nUp=5\n", "Controls", "Up", 104, 5},
    {"a UTF-16 file", UTF16_INI, "Controls", "Up", 104, 5, sizeof UTF16_INI - 1},
    {"CRLF line ends and no final line end", "[Controls]\r\nUp=7\r\nDown=8", "Controls", "Down", 98,
     8},
    {"CR alone ends a line", "[Controls]\rUp=7\rDown=8\r", "Controls", "Down", 98, 8},
    {"a key name with blanks and a slash", "[Controls]\nClose / Go Back=3\n", "Controls",
     "Close / Go Back", 96, 3},
    {"an empty value", "[Controls]\nUp=\n", "Controls", "Up", 104, 104},
    {"a value of blanks", "[Controls]\nUp=   \n", "Controls", "Up", 104, 104},
    {"Ctrl-Z is a blank",
     "[Controls]\nUp=\x1A"
     "9\n",
     "Controls", "Up", 104, 9},
    {"a comment after the value", "[Controls]\nUp=5 ; five\n", "Controls", "Up", 104, 5},
    {"a leading plus", "[Controls]\nUp=+5\n", "Controls", "Up", 104, 5},
    {"a leading minus", "[Controls]\nUp=-1\n", "Controls", "Up", 104, 4294967295u},
    {"a negative default", "[Controls]\n", "Controls", "Up", -2, 4294967294u},
    {"leading zeros", "[Controls]\nUp=007\n", "Controls", "Up", 104, 7},
    {"trailing text", "[Controls]\nUp=12abc\n", "Controls", "Up", 104, 12},
    {"a second number", "[Controls]\nUp=12 34\n", "Controls", "Up", 104, 12},
    {"no digits", "[Controls]\nUp=abc\n", "Controls", "Up", 104, 0},
    {"a sign alone", "[Controls]\nUp=-\n", "Controls", "Up", 104, 0},
    {"hexadecimal after 0x", "[Controls]\nUp=0x10\n", "Controls", "Up", 104, 16},
    {"0X in upper case is no prefix", "[Controls]\nUp=0X10\n", "Controls", "Up", 104, 0},
    {"octal after 0o", "[Controls]\nUp=0o17\n", "Controls", "Up", 104, 15},
    {"binary after 0b", "[Controls]\nUp=0b101\n", "Controls", "Up", 104, 5},
    {"a negative hexadecimal value", "[Controls]\nUp=-0x10\n", "Controls", "Up", 104, 4294967280u},
    {"a decimal point ends the number", "[Controls]\nUp=3.9\n", "Controls", "Up", 104, 3},
    {"the largest 32-bit value", "[Controls]\nUp=4294967295\n", "Controls", "Up", 104, 4294967295u},
    {"2^32 wraps to 0", "[Controls]\nUp=4294967296\n", "Controls", "Up", 104, 0},
    {"beyond 32 bits keeps the low 32", "[Controls]\nUp=99999999999\n", "Controls", "Up", 104,
     1215752191u},
    {"a value in double quotes", "[Controls]\nUp=\"25\"\n", "Controls", "Up", 104, 25},
    {"a value in single quotes", "[Controls]\nUp='26'\n", "Controls", "Up", 104, 26},
    {"blanks inside the quotes", "[Controls]\nUp=\" 25 \"\n", "Controls", "Up", 104, 25},
    {"empty quotes give the default", "[Controls]\nUp=\"\"\n", "Controls", "Up", 104, 104},
    {"a blank in quotes reads no digits", "[Controls]\nUp=\" \"\n", "Controls", "Up", 104, 0},
    {"a quote alone stays", "[Controls]\nUp=\"\n", "Controls", "Up", 104, 0},
    {"an opening quote alone stays", "[Controls]\nUp=\"25\n", "Controls", "Up", 104, 0},
    {"a closing quote alone stays", "[Controls]\nUp=25\"\n", "Controls", "Up", 104, 25},
    {"quotes that do not match stay", "[Controls]\nUp=\"25'\n", "Controls", "Up", 104, 0},
    {"a NUL ends a value", "[Controls]\nUp=\0 5\n", "Controls", "Up", 104, 104, 18},
    {"a NUL after blanks ends a value", "[Controls]\nUp= \0 5\n", "Controls", "Up", 104, 104, 19},
    {"a NUL ends a value before its quotes go", "[Controls]\nUp=\"25\"\0 and more\n", "Controls",
     "Up", 104, 25, 29},
    {"a NUL inside quotes leaves the opening one", "[Controls]\nUp=\"25\0\"\n", "Controls", "Up",
     104, 0, 20},
    {"blanks before a value's NUL stay", "[Controls]\nUp=\"25\" \0x\n", "Controls", "Up", 104, 0,
     22},
    {"29 characters of a value are read", "[Controls]\nUp=00000000000000000000000000012\n",
     "Controls", "Up", 104, 12},
    {"the 30th character of a value is not", "[Controls]\nUp=000000000000000000000000000012\n",
     "Controls", "Up", 104, 1},
    {"a 255 stays 255", "[Controls]\nUp=255\n", "Controls", "Up", 104, 255},
    {"hexadecimal digits in lower case", "[Controls]\nUp=0x6a\n", "Controls", "Up", 104, 106},
    {"hexadecimal digits in upper case", "[Controls]\nUp=0x6A\n", "Controls", "Up", 104, 106},
    {"a hexadecimal digit past F ends the number", "[Controls]\nUp=0x1G\n", "Controls", "Up", 104,
     1},
    {"a key line without '=' gives the default", "[Controls]\nUp\n", "Controls", "Up", 104, 104},
    {"a key line without '=' hides a later key", "[Controls]\nUp\nUp=5\n", "Controls", "Up", 104,
     104},
    {"a fullwidth digit in UTF-16 is no digit", UTF16_FULLWIDTH_INI, "Controls", "Up", 104, 0,
     sizeof UTF16_FULLWIDTH_INI - 1},
    {"a fullwidth digit in UTF-8 is no digit", "\xEF\xBB\xBF[Controls]\nUp=\xEF\xBC\x91\n",
     "Controls", "Up", 104, 0},
    {"a folder in place of the file", nullptr, "Controls", "Up", 104, 104, 0, IniPath::Folder},
    {"a link to /dev/zero", nullptr, "Controls", "Up", 104, 104, 0, IniPath::ZeroDeviceLink},
    {"a FIFO", nullptr, "Controls", "Up", 104, 104, 0, IniPath::Fifo},
};

// GetPrivateProfileStringA, above all as the menu's "Fast Scrolling" is read:
// into a buffer of 3, with an empty default. The buffer holds "unwritten"
// before the call.
struct IniStringCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* defaultValue;
    unsigned size;
    const char* expected;  // the buffer's text; its length is the result
    // For a list of names, with NULs in it: the result, the bytes the buffer
    // must start with, and the file's size.
    int result = -1;
    std::size_t expectedBytes = 0;
    std::size_t bytes = 0;
    bool nullBuffer = false;
};

inline std::string_view iniFileBytes(const IniStringCase& c) {
    return c.bytes != 0 ? std::string_view(c.text, c.bytes) : std::string_view(c.text);
}

inline constexpr char UNWRITTEN[] = "unwritten";

inline unsigned expectedResult(const IniStringCase& c) {
    return c.result >= 0 ? static_cast<unsigned>(c.result)
                         : static_cast<unsigned>(std::string_view(c.expected).size());
}

// The bytes the buffer must start with: the text and its NUL.
inline std::string_view expectedBuffer(const IniStringCase& c) {
    return std::string_view(c.expected, c.expectedBytes != 0
                                            ? c.expectedBytes
                                            : std::string_view(c.expected).size() + 1);
}

inline constexpr IniStringCase INI_STRING_CASES[] = {
    {"the value 1", "[Menu]\nFast Scrolling=1\n", "Menu", "Fast Scrolling", "", 3, "1"},
    {"the value 0", "[Menu]\nFast Scrolling=0\n", "Menu", "Fast Scrolling", "", 3, "0"},
    {"no file", nullptr, "Menu", "Fast Scrolling", "", 3, ""},
    {"no such section", "[Controls]\nUp=5\n", "Menu", "Fast Scrolling", "", 3, ""},
    {"the key of another section", "[Controls]\nFast Scrolling=1\n[Menu]\n", "Menu",
     "Fast Scrolling", "", 3, ""},
    {"no such key, and a default", "[Menu]\n", "Menu", "Fast Scrolling", "0", 3, "0"},
    {"names in another case", "[MENU]\nfast scrolling=1\n", "Menu", "Fast Scrolling", "", 3, "1"},
    {"blanks around names and value", " [ Menu ] \n Fast Scrolling \t=  1 \t\n", "Menu",
     "Fast Scrolling", "", 3, "1"},
    {"a value in double quotes", "[Menu]\nFast Scrolling=\"1\"\n", "Menu", "Fast Scrolling", "", 3,
     "1"},
    {"a value in single quotes", "[Menu]\nFast Scrolling='1'\n", "Menu", "Fast Scrolling", "", 3,
     "1"},
    {"an empty value", "[Menu]\nFast Scrolling=\n", "Menu", "Fast Scrolling", "0", 3, ""},
    {"a longer value is cut to fit", "[Menu]\nFast Scrolling=123\n", "Menu", "Fast Scrolling", "",
     3, "12"},
    {"a comment after the value is value", "[Menu]\nFast Scrolling=1 ; on\n", "Menu",
     "Fast Scrolling", "", 3, "1 "},
    {"the whole value with room for it", "[Menu]\nFast Scrolling=1 ; on\n", "Menu",
     "Fast Scrolling", "", 16, "1 ; on"},
    {"CRLF line ends", "[Menu]\r\nFast Scrolling=1\r\n", "Menu", "Fast Scrolling", "", 3, "1"},
    {"a buffer of one holds the NUL alone", "[Menu]\nFast Scrolling=1\n", "Menu", "Fast Scrolling",
     "", 1, ""},
    // Quotes around a value longer than the buffer: the opening one goes, and
    // the last character that fits goes in place of the closing one.
    {"\"12\" into a buffer of 3", "[Menu]\nFast Scrolling=\"12\"\n", "Menu", "Fast Scrolling", "",
     3, "1"},
    {"\"1x\" into a buffer of 3", "[Menu]\nFast Scrolling=\"1x\"\n", "Menu", "Fast Scrolling", "",
     3, "1"},
    {"\"1 \" into a buffer of 3", "[Menu]\nFast Scrolling=\"1 \"\n", "Menu", "Fast Scrolling", "",
     3, "1"},
    {"'12' into a buffer of 3", "[Menu]\nFast Scrolling='12'\n", "Menu", "Fast Scrolling", "", 3,
     "1"},
    {"\"1;\" into a buffer of 3", "[Menu]\nFast Scrolling=\"1;\"\n", "Menu", "Fast Scrolling", "",
     3, "1"},
    {"\"12\" into a buffer of 4", "[Menu]\nFast Scrolling=\"12\"\n", "Menu", "Fast Scrolling", "",
     4, "12"},
    {"\"123\" into a buffer of 4", "[Menu]\nFast Scrolling=\"123\"\n", "Menu", "Fast Scrolling", "",
     4, "12"},
    {"\"123\" into a buffer of 5", "[Menu]\nFast Scrolling=\"123\"\n", "Menu", "Fast Scrolling", "",
     5, "123"},
    {"a quoted default is cut the same way", "[Menu]\n", "Menu", "Fast Scrolling", "\"12\"", 3,
     "1"},
    {"a quoted default loses its quotes", "[Menu]\n", "Menu", "Fast Scrolling", "'0'", 3, "0"},
    {"a default's trailing blanks go", "[Menu]\n", "Menu", "Fast Scrolling", "ab  ", 16, "ab"},
    {"a default of blanks keeps one", "[Menu]\n", "Menu", "Fast Scrolling", "   ", 16, " "},
    {"a null default gives an empty text", "[Menu]\n", "Menu", "Fast Scrolling", nullptr, 16, ""},
    {"a buffer of size 0 is left alone", "[Menu]\nFast Scrolling=1\n", "Menu", "Fast Scrolling", "",
     0, UNWRITTEN, 0},
    {.what = "a null buffer",
     .text = "[Menu]\nFast Scrolling=1\n",
     .section = "Menu",
     .key = "Fast Scrolling",
     .defaultValue = "",
     .size = 3,
     .expected = UNWRITTEN,
     .result = 0,
     .nullBuffer = true},
    // A null key lists the section's keys that have a value, comments left
    // out, each with its NUL, and one NUL more.
    {"a null key lists the section's keys", "[Menu]\nF=1\n;G=2\nH\n g = 3\n[Other]\nX=1\n", "Menu",
     nullptr, "", 16, "F\0g\0", 4, 5},
    {"a null key in a list cut to fit", "[Menu]\nFirst=1\nSecond=2\n", "Menu", nullptr, "", 9,
     "First\0S\0", 7, 8},
    {"a null key with room for one name", "[Menu]\nFirst=1\nSecond=2\n", "Menu", nullptr, "", 7,
     "First\0", 5, 6},
    {"a null key of a missing section gives the default", "[Menu]\nF=1\n", "Other", nullptr, "none",
     16, "none"},
    {"a null key of an empty section gives the default", "[Menu]\n[Other]\n", "Menu", nullptr,
     "none", 16, "none"},
    {"a null key of the first section of a name", "[Menu]\nA=1\n[menu]\nB=2\n", "MENU", nullptr, "",
     16, "A\0", 2, 3},
    {"a null key in a missing file gives the default", nullptr, "Menu", nullptr, "'x'", 16, "x"},
    {"a null section lists the sections", "top=1\n[Menu]\nF=1\n[ Other ] x\n[]\n", nullptr, "F", "",
     16, "Menu\0Other\0", 11, 12},
    {"a null section in a list cut to fit", "[Menu]\n[Other]\n", nullptr, "F", "", 8, "Menu\0O\0",
     6, 7},
    // What is not in the ANSI code page comes back as its best fit or '?'.
    {"UTF-8: a fullwidth 1 reads 1", "\xEF\xBB\xBF[Menu]\nFast Scrolling=\xEF\xBC\x91\n", "Menu",
     "Fast Scrolling", "", 3, "1"},
    {"UTF-16: a fullwidth 1 reads 1", UTF16_FULLWIDTH_INI, "Controls", "Up", "", 3, "1", -1, 0,
     sizeof UTF16_FULLWIDTH_INI - 1},
    {"UTF-16: two-byte, three-byte and four-byte characters", UTF16_BEYOND_ASCII_INI, "Menu", "F",
     "", 16, "\xE9???", -1, 0, sizeof UTF16_BEYOND_ASCII_INI - 1},
    {"UTF-16 BE: two-byte, three-byte and four-byte characters", UTF16_BE_BEYOND_ASCII_INI, "Menu",
     "F", "", 16, "\xE9???", -1, 0, sizeof UTF16_BE_BEYOND_ASCII_INI - 1},
    {"UTF-8: two-byte, three-byte and four-byte characters",
     "\xEF\xBB\xBF[Menu]\nF=\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80\n", "Menu", "F", "", 16,
     "\xE9???"},
    {"UTF-8: best fits", "\xEF\xBB\xBF[Menu]\nF=\xC4\x80\xE2\x80\x9C\xE2\x82\xAC\n", "Menu", "F",
     "", 16, "A\x93\x80"},
    {"UTF-8: bytes that are not UTF-8",
     "\xEF\xBB\xBF[Menu]\nF=a\xFF"
     "b\xC3(\xE4\xB8z\n",
     "Menu", "F", "", 16, "a?b?(?z"},
    {"UTF-8: a surrogate's first two bytes give one '?'", "\xEF\xBB\xBF[Menu]\nF=\xED\xA0\x80.\n",
     "Menu", "F", "", 16, "??."},
    {"UTF-8: an overlong form's first two bytes give one '?'",
     "\xEF\xBB\xBF[Menu]\nF=\xE0\x80\x80\xC0\x80\xF4\x90\x80\x80.\n", "Menu", "F", "", 16,
     "???????."},
    {"UTF-8: a sequence longer than the rest of the file takes it",
     "\xEF\xBB\xBF[Menu]\nF=a\xF0\x9F.", "Menu", "F", "", 16, "a?"},
    {"ANSI: the bytes 0x80 to 0xFF come back as they were",
     "[Menu]\nF=\x80\x81\x8D\x9F\xA0\xE9\xFF\n", "Menu", "F", "", 16,
     "\x80\x81\x8D\x9F\xA0\xE9\xFF"},
    {"a Latin-1 letter in another case is another name", "[M\xC9NU]\nF=1\n", "m\xE9nu", "F", "", 3,
     ""},
    {"UTF-16: the Kelvin sign is not a k", UTF16_KELVIN_INI, "Menu", "Fk", "", 3, "", -1, 0,
     sizeof UTF16_KELVIN_INI - 1},
};

// WritePrivateProfileStringA, one call or a few on the same file, and the
// file's bytes after them. A null `before` is a missing file; a null
// `after` means the file stays as it was (or missing).
struct IniWrite {
    const char* section;
    const char* key;
    const char* value;
    int result = 1;
};

inline constexpr std::size_t MAX_INI_WRITES = 3;

struct IniWriteCase {
    const char* what;
    const char* before;
    IniWrite writes[MAX_INI_WRITES];
    const char* after;
    std::size_t beforeBytes = 0;  // for a text with NUL bytes in it
    std::size_t afterBytes = 0;
    IniPath path = IniPath::File;
};

inline std::size_t writeCount(const IniWriteCase& c) {
    std::size_t count = 0;
    while (count < MAX_INI_WRITES &&
           (c.writes[count].section != nullptr || c.writes[count].key != nullptr ||
            c.writes[count].value != nullptr || c.writes[count].result != 1)) {
        ++count;
    }
    return count;
}

inline std::string_view bytesBefore(const IniWriteCase& c) {
    return c.beforeBytes != 0 ? std::string_view(c.before, c.beforeBytes)
                              : std::string_view(c.before);
}

inline std::string_view bytesAfter(const IniWriteCase& c) {
    if (c.after == nullptr) return c.before != nullptr ? bytesBefore(c) : std::string_view();
    return c.afterBytes != 0 ? std::string_view(c.after, c.afterBytes) : std::string_view(c.after);
}

inline constexpr char SETTINGS[] = "[Menu]\r\nA=1\r\nB=2\r\n[Other]\r\nC=3\r\n";

inline constexpr IniWriteCase INI_WRITE_CASES[] = {
    {"a key replaced in place",
     SETTINGS,
     {{"Menu", "A", "5"}},
     "[Menu]\r\nA=5\r\nB=2\r\n[Other]\r\nC=3\r\n"},
    {"a new key at the end of its section",
     SETTINGS,
     {{"Menu", "D", "4"}},
     "[Menu]\r\nA=1\r\nB=2\r\nD=4\r\n[Other]\r\nC=3\r\n"},
    {"a new section at the end of the file",
     SETTINGS,
     {{"Favourites", "WORLD_HUMAN_SMOKING", "1"}},
     "[Menu]\r\nA=1\r\nB=2\r\n[Other]\r\nC=3\r\n[Favourites]\r\nWORLD_HUMAN_SMOKING=1\r\n"},
    {"a null value deletes the key's line",
     SETTINGS,
     {{"Menu", "A", nullptr}},
     "[Menu]\r\nB=2\r\n[Other]\r\nC=3\r\n"},
    {"a null key deletes the section",
     SETTINGS,
     {{"Menu", nullptr, nullptr}},
     "[Other]\r\nC=3\r\n"},
    {"a null key deletes only the first section of the name",
     "[Menu]\nA=1\n[Other]\nC=3\n[menu]\nB=2\n",
     {{"MENU", nullptr, nullptr}},
     "[Other]\r\nC=3\r\n[menu]\r\nB=2\r\n"},
    {"favourites added and one taken out",
     "[Menu]\r\nFavourites=1\r\n",
     {{"Favourites", "WORLD_HUMAN_SMOKING", "1"},
      {"Favourites", "WORLD_DOG_SITTING", "1"},
      {"Favourites", "WORLD_HUMAN_SMOKING", nullptr}},
     "[Menu]\r\nFavourites=1\r\n[Favourites]\r\nWORLD_DOG_SITTING=1\r\n"},
    {"comments stay; blank lines and LF line ends do not",
     "; the settings\n\n[Menu]\n; keys\nA=1\n\n\n[Other]\nC=3\n",
     {{"Menu", "A", "2"}},
     "; the settings\r\n[Menu]\r\n; keys\r\nA=2\r\n[Other]\r\nC=3\r\n"},
    {"no line end at the end of the file",
     "[Menu]\nA=1",
     {{"Menu", "B", "2"}},
     "[Menu]\r\nA=1\r\nB=2\r\n"},
    {"CRLF and LF mixed",
     "[Menu]\r\nA=1\nB=2\r\n\r[Other]\n\rC=3",
     {{"Menu", "B", "3"}},
     "[Menu]\r\nA=1\r\nB=3\r\n[Other]\r\nC=3\r\n"},
    {"a section twice: a new key goes to the first",
     "[Menu]\nA=1\n[Other]\nC=3\n[Menu]\nB=2\n",
     {{"Menu", "B", "5"}},
     "[Menu]\r\nA=1\r\nB=5\r\n[Other]\r\nC=3\r\n[Menu]\r\nB=2\r\n"},
    {"a section twice: a key is deleted from the later one too",
     "[Menu]\nA=1\n[Other]\nC=3\n[Menu]\nB=2\n",
     {{"Menu", "B", nullptr}},
     "[Menu]\r\nA=1\r\n[Other]\r\nC=3\r\n[Menu]\r\n"},
    {"keys differing in case: the file's spelling stays",
     "[MENU]\nfast scrolling=0\n",
     {{"Menu", "Fast Scrolling", "1"}},
     "[MENU]\r\nfast scrolling=1\r\n"},
    {"keys differing in case: the first wins",
     "[Menu]\nKey=1\nKEY=2\n",
     {{"Menu", "key", "3"}},
     "[Menu]\r\nKey=3\r\nKEY=2\r\n"},
    {"a key with blanks around '='",
     "[Menu]\n  A  =  1  \n\tB\t=\t2\n",
     {{"Menu", "B", "3"}},
     "[Menu]\r\nA=1\r\nB=3\r\n"},
    {"a NUL ends its line's text",
     "[Menu]\nA=1\0 and more\nB=2\n",
     {{"Menu", "B", "3"}},
     "[Menu]\r\nA=1\r\nB=3\r\n",
     25},
    {"the names asked for are trimmed, a new key keeps its trailing blanks",
     "[Menu]\nA=1\n",
     {{" Menu ", " A ", "2"}, {"Menu", " New ", "3"}},
     "[Menu]\r\nA=2\r\nNew =3\r\n"},
    {"a value loses its leading blanks, not its trailing ones",
     "[Menu]\nA=1\n",
     {{"Menu", "A", " \t 2 "}},
     "[Menu]\r\nA=2 \r\n"},
    {"an empty value", "[Menu]\nA=1\n", {{"Menu", "A", ""}}, "[Menu]\r\nA=\r\n"},
    {"a line without '=' stays",
     "[Menu]\nnothing\nA=1\n",
     {{"Menu", "A", "2"}},
     "[Menu]\r\nnothing\r\nA=2\r\n"},
    {"a line without '=' is deleted by its name",
     "[Menu]\nA\nB=2\n",
     {{"Menu", "A", nullptr}},
     "[Menu]\r\nB=2\r\n"},
    {"a line without '=' is given a value",
     "[Menu]\nA\n",
     {{"Menu", "A", "1"}},
     "[Menu]\r\nA=1\r\n"},
    {"the text after a section's ']' goes",
     "[Menu] ; the menu\nA=1\n",
     {{"Menu", "A", "2"}},
     "[Menu]\r\nA=2\r\n"},
    {"keys before the first section stay first",
     "Top=1\n[Menu]\nA=1\n",
     {{"Menu", "B", "2"}},
     "Top=1\r\n[Menu]\r\nA=1\r\nB=2\r\n"},
    {"an empty section name is the lines before the first section",
     "[Menu]\nA=1\n",
     {{"", "Top", "1"}},
     "Top=1\r\n[Menu]\r\nA=1\r\n"},
    {"a missing file is made", nullptr, {{"Menu", "A", "1"}}, "[Menu]\r\nA=1\r\n"},
    {"an empty file", "", {{"Menu", "A", "1"}}, "[Menu]\r\nA=1\r\n"},
    {"the same value again writes nothing", "[Menu]\nA=1\n", {{"Menu", "A", "1"}}, nullptr},
    {"deleting a missing key writes nothing", "[Menu]\nA=1\n", {{"Menu", "B", nullptr}}, nullptr},
    {"deleting a missing section writes nothing",
     "[Menu]\nA=1\n",
     {{"Other", nullptr, nullptr}},
     nullptr},
    {"deleting in a missing file makes none", nullptr, {{"Menu", "A", nullptr}}, nullptr},
    {"three nulls write nothing and fail",
     "[Menu]\nA=1\n",
     {{nullptr, nullptr, nullptr, 0}},
     nullptr},
    {"a null section fails", "[Menu]\nA=1\n", {{nullptr, "A", "2", 0}}, nullptr},
    {"a UTF-8 file stays UTF-8",
     "\xEF\xBB\xBF[Menu]\nA=\xC3\xA9\n",
     {{"Menu", "B", "\xE9"}},
     "\xEF\xBB\xBF[Menu]\r\nA=\xC3\xA9\r\nB=\xC3\xA9\r\n"},
    {"a UTF-8 file's two-, three- and four-byte characters stay; a bad byte is U+FFFD",
     "\xEF\xBB\xBF[Menu]\nA=\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80\nC=\xFF\n",
     {{"Menu", "B", "\x80"}},
     "\xEF\xBB\xBF[Menu]\r\nA=\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80\r\nC=\xEF\xBF\xBD\r\nB="
     "\xE2\x82\xAC\r\n"},
    {"a UTF-16 BE file stays UTF-16 BE",
     UTF16_BE_BEYOND_ASCII_INI,
     {{"Menu", "F", "\xE9"}},
     "\xFE\xFF\0[\0M\0e\0n\0u\0]\0\r\0\n\0F\0=\0\xE9\0\r\0\n",
     sizeof UTF16_BE_BEYOND_ASCII_INI - 1,
     28},
    {"an ANSI file stays ANSI",
     "[Menu]\nA=\xE9\x80\n",
     {{"Menu", "B", "\x80"}},
     "[Menu]\r\nA=\xE9\x80\r\nB=\x80\r\n"},
    {"a UTF-16 file stays UTF-16",
     UTF16_INI,
     {{"Controls", "Down", "9"}},
     "\xFF\xFE[\0C\0o\0n\0t\0r\0o\0l\0s\0]\0\r\0\n\0U\0p\0=\0005\0\r\0\n\0D\0o\0w\0n\0=\0"
     "9\0\r\0\n\0",
     sizeof UTF16_INI - 1,
     54},
    {"a folder in place of the file",
     nullptr,
     {{"Menu", "A", "1", 0}},
     nullptr,
     0,
     0,
     IniPath::Folder},
};
