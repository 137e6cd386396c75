// Writing a native call into the trace.
#include "trace.h"

#include "host.h"

#include <bit>

namespace sim {

void writeNativeCall(codec::LineBuffer& line, std::uint64_t hash,
                     std::span<const std::uint64_t> arguments, bool names) {
    const NativeInfo* info = findNative(hash);
    codec::writeNative(line, hash, names);
    const char* types = info == nullptr ? "" : info->arguments;
    for (const std::uint64_t slot : arguments) {
        line.push(' ');
        const auto low = static_cast<std::uint32_t>(slot);
        // Arguments beyond what the table knows print raw, so that a wrong
        // count stands out.
        const char type = *types;
        if (type != '\0') ++types;
        if (type == ARG_INT) {
            codec::writeInt(line, static_cast<std::int32_t>(low));
        } else if (type == ARG_FLOAT) {
            codec::writeFloat(line, std::bit_cast<float>(low));
        } else if (type == ARG_TEXT) {
            codec::writeText(line, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot)));
        } else {
            codec::writeHex64(line, slot);
        }
    }
}

}  // namespace sim
