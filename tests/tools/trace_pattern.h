// Matching trace lines against patterns, for the tests.
//
// A pattern is a list of tokens compared with the trace line's tokens:
// `*` matches any one token, `**` as the last token matches the rest of the
// line, `~X` matches a number within 1e-6 of X, anything else matches
// itself. Quoted text, escapes included, counts as one token.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t start = i;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
        tokens.push_back(line.substr(start, std::min(i, line.size()) - start));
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
