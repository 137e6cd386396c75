// Reading a trace line's tokens with the stand-in host's codec: the frame
// number, the native by hash or name, and the arguments.
#include "sim/render/trace_line.h"

#include "sim/trace/codec.h"

#include <limits>

namespace sim::render {

std::optional<NativeCall> parseNativeCall(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    codec::Tokenizer tokens(line, false);
    codec::Token token;
    NativeCall call;

    if (!tokens.next(token) || token.quoted) return std::nullopt;
    const auto frame = codec::readInteger(token.raw);
    if (!frame || frame->negative || token.raw.starts_with("0x") ||
        frame->magnitude > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    call.frame = static_cast<std::uint32_t>(frame->magnitude);

    if (!tokens.next(token) || token.quoted) return std::nullopt;
    const auto hash = codec::readNative(token.raw);
    if (!hash) return std::nullopt;
    call.hash = *hash;

    while (tokens.next(token)) {
        TraceArg arg;
        if (token.quoted) {
            arg.kind = TraceArg::Kind::Text;
            arg.text = codec::decodeText(token.raw);
        } else if (token.raw == codec::NULL_WORD) {
            arg.kind = TraceArg::Kind::Null;
        } else {
            const auto number = codec::readNumber(token.raw);
            if (!number) return std::nullopt;
            arg.kind = TraceArg::Kind::Number;
            arg.number = *number;
        }
        call.args.push_back(std::move(arg));
    }
    if (!tokens.error().empty()) return std::nullopt;
    return call;
}

}  // namespace sim::render
