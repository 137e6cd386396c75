// Reading session lines into a session's commands and tables.
#pragma once

#include "sim/core/codec.h"
#include "sim/core/host.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class SessionReader {
public:
    explicit SessionReader(ParsedSession& session) : session_(session) {}

    // Reads line `number`: its command, if it has one, goes into the
    // session. Returns what is wrong with the line, or an empty text.
    std::string readLine(std::string_view line, int number);

private:
    ParsedSession& session_;
    std::vector<codec::Token> tokens_;  // reused from line to line
};

}  // namespace sim
