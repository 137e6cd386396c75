// Natives as the tests write them into sessions and expected traces.
#pragma once

#include "sim/trace/codec.h"
#include "src/host/native_list.h"

#include <string>

namespace support {

// A native's hash as sessions and traces write it.
inline std::string hashText(native::Id id) {
    return sim::codec::hex64Text(native::signature(id).hash);
}

}  // namespace support
