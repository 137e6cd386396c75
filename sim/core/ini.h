// Reading an integer from an INI file the way GetPrivateProfileIntA does.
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

}  // namespace sim
