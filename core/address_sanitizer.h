#pragma once

// KOVRA_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, which
// GCC tells by a macro of its own and clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KOVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVRA_ADDRESS_SANITIZER 1
#endif
#endif
