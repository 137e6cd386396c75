// Matching trace lines against patterns, for the tests.
//
// A pattern is a list of tokens compared with the trace line's tokens:
// `*` matches any one token, `**` as the last token matches the rest of the
// line, `~X` matches a number within 1e-6 of X, anything else matches
// itself. Quoted text, escapes included, counts as one token.
#pragma once

#include "sim/trace/codec.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// The line's tokens as written, split by the stand-in host's codec. What
// follows a malformed token counts as one token, so that it can only match
// a pattern that holds the same text.
inline std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    sim::codec::Tokenizer splitter(line, false);
    for (sim::codec::Token token; splitter.next(token);) tokens.emplace_back(token.raw);
    if (!splitter.error().empty()) {
        std::string_view rest = splitter.rest();
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        tokens.emplace_back(rest);
    }
    return tokens;
}

inline bool tokenMatches(const std::string& pattern, const std::string& token) {
    if (pattern == "*") return true;
    if (pattern.size() > 1 && pattern[0] == '~') {
        char* end = nullptr;
        const double want = std::strtod(pattern.c_str() + 1, &end);
        if (*end != '\0') return false;
        const double got = std::strtod(token.c_str(), &end);
        return *end == '\0' && !token.empty() && std::fabs(got - want) <= 1e-6;
    }
    return pattern == token;
}

inline bool lineMatches(const std::vector<std::string>& pattern, const std::string& line) {
    const std::vector<std::string> tokens = tokenize(line);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == "**" && i + 1 == pattern.size()) return true;
        if (i >= tokens.size() || !tokenMatches(pattern[i], tokens[i])) return false;
    }
    return pattern.size() == tokens.size();
}

inline bool lineMatches(const std::string& pattern, const std::string& line) {
    return lineMatches(tokenize(pattern), line);
}
