// Reading one session line into a command.
#pragma once

#include "host.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct ParsedLine {
    std::optional<Command> command;  // none for a blank or comment line
    std::string error;               // what is wrong with the line, if anything
};

ParsedLine parseLine(std::string_view line, int number);

}  // namespace sim
