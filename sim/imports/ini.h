// Reading an INI file the way GetPrivateProfileIntA and
// GetPrivateProfileStringA do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// The value of KEY in the first section named SECTION, both compared without
// regard to case and with surrounding blanks dropped; none when the section
// or the key is missing.
std::optional<std::string> findProfileValue(std::string_view iniText, std::string_view section,
                                            std::string_view key);

// The integer a value stands for, or the default for an empty value.
unsigned profileValueToInt(std::string_view value, int defaultValue);

// The whole read; a file that cannot be read, or a folder, gives the default.
unsigned readProfileInt(const char* section, const char* key, int defaultValue,
                        const char* fileName);

// The same read of a file whose bytes are at hand.
unsigned readProfileIntFromBytes(std::string_view fileBytes, std::string_view section,
                                 std::string_view key, int defaultValue);

// The value, or the default when there is none, copied into BUFFER and cut
// to SIZE - 1 characters with a NUL after them; the number of characters
// copied. Nothing is copied into a buffer of size 0.
unsigned copyProfileString(const std::optional<std::string>& value, const char* defaultValue,
                           char* buffer, unsigned size);

// The whole read, as copyProfileString gives it.
unsigned readProfileString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, unsigned size, const char* fileName);

}  // namespace sim
