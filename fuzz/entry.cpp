// libFuzzer's entry into one target, named by KORVANDEL_FUZZ_TARGET.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KORVANDEL_FUZZ_TARGET(data, size);
}
