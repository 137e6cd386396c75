// What GetPrivateProfileIntA and GetPrivateProfileStringA return for a range
// of INI files: plain data, so that the same tables can be held against any
// implementation of them. A null text means that the file does not exist.
#pragma once

#include <cstddef>
#include <string_view>

// What stands at a case's path in place of a file with its text.
enum class IniPath {
    File,
    Folder,
    // A symbolic link to /dev/zero, which reads as zeros without end and
    // whose size is 0.
    ZeroDeviceLink,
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
    {"a folder in place of the file", nullptr, "Controls", "Up", 104, 104, 0, IniPath::Folder},
    {"a link to /dev/zero", nullptr, "Controls", "Up", 104, 104, 0, IniPath::ZeroDeviceLink},
};

// GetPrivateProfileStringA, above all as the menu's "Fast Scrolling" is read:
// into a buffer of 3, with an empty default.
struct IniStringCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* defaultValue;
    unsigned size;
    const char* expected;  // the buffer's text; its length is the result
};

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
};
