// Whether this is an AddressSanitizer build, as GCC and clang each tell it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KORVANDEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANDEL_ASAN 1
#endif
#endif
