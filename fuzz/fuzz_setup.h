#pragma once

// fontconfig leaves a few hundred bytes of its parsed configuration
// unreachable when it first loads; the fuzzer's leak check after any input
// that leaks would report them as the input's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
