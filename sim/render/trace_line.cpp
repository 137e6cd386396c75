// Reading the trace's tokens: decimal frame numbers, 0x hashes or natives'
// names, numbers as the host prints them, quoted texts with C escapes, and
// null.
#include "trace_line.h"

#include "host/native_list.h"

#include <charconv>
#include <cstddef>

namespace sim::render {
namespace {

constexpr std::size_t HASH_DIGITS = 16;

struct Cursor {
    std::string_view rest;

    void skipBlanks()
    {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r'))
            rest.remove_prefix(1);
    }

    std::string_view word()
    {
        std::size_t end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r')
            ++end;
        std::string_view w = rest.substr(0, end);
        rest.remove_prefix(end);
        return w;
    }
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHex(std::string_view digits, std::uint64_t* value)
{
    if (digits.empty() || digits.size() > HASH_DIGITS) return false;
    std::uint64_t v = 0;
    for (char c : digits) {
        const int d = hexValue(c);
        if (d < 0) return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    *value = v;
    return true;
}

bool readQuoted(Cursor& cur, std::string* text)
{
    cur.rest.remove_prefix(1);
    text->clear();
    while (!cur.rest.empty()) {
        const char c = cur.rest.front();
        cur.rest.remove_prefix(1);
        if (c == '"') return cur.rest.empty() || cur.rest.front() == ' ' || cur.rest.front() == '\t' || cur.rest.front() == '\r';
        if (c != '\\') {
            text->push_back(c);
            continue;
        }
        if (cur.rest.empty()) return false;
        const char e = cur.rest.front();
        cur.rest.remove_prefix(1);
        if (e == '"' || e == '\\') {
            text->push_back(e);
        } else if (e == 'n') {
            text->push_back('\n');
        } else if (e == 'x') {
            if (cur.rest.size() < 2) return false;
            const int hi = hexValue(cur.rest[0]);
            const int lo = hexValue(cur.rest[1]);
            if (hi < 0 || lo < 0) return false;
            text->push_back(static_cast<char>(hi * 16 + lo));
            cur.rest.remove_prefix(2);
        } else {
            return false;
        }
    }
    return false;
}

bool readArg(Cursor& cur, TraceArg* arg)
{
    if (cur.rest.front() == '"') {
        arg->kind = TraceArg::Kind::Text;
        return readQuoted(cur, &arg->text);
    }
    const std::string_view w = cur.word();
    if (w == "null") {
        arg->kind = TraceArg::Kind::Null;
        return true;
    }
    arg->kind = TraceArg::Kind::Number;
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
        std::uint64_t v = 0;
        if (!readHex(w.substr(2), &v)) return false;
        arg->number = static_cast<double>(v);
        return true;
    }
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), arg->number);
    return ec == std::errc() && end == w.data() + w.size();
}

}  // namespace

std::optional<NativeCall> parseNativeCall(std::string_view line)
{
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    Cursor cur{line};
    NativeCall call;

    cur.skipBlanks();
    const std::string_view frame = cur.word();
    const auto [frameEnd, frameErr] = std::from_chars(frame.data(), frame.data() + frame.size(), call.frame);
    if (frame.empty() || frameErr != std::errc() || frameEnd != frame.data() + frame.size())
        return std::nullopt;

    cur.skipBlanks();
    // The native by its hash, or by its name as --names writes it.
    const std::string_view name = cur.word();
    if (const native::Signature* named = native::findNative(name)) {
        call.hash = named->hash;
    } else if (name.size() != 2 + HASH_DIGITS || name[0] != '0' || name[1] != 'x' || !readHex(name.substr(2), &call.hash)) {
        return std::nullopt;
    }

    for (cur.skipBlanks(); !cur.rest.empty(); cur.skipBlanks()) {
        TraceArg arg;
        if (!readArg(cur, &arg)) return std::nullopt;
        call.args.push_back(std::move(arg));
    }
    return call;
}

}  // namespace sim::render
