#pragma once

// A function marked with one of these is built twice, once for processors with the wider vector
// units named, and the copy to run is chosen when the program loads. GCC on x86-64 only. The clones'
// load-time resolver runs before ThreadSanitizer's runtime is up and crashes it, so instrumented
// builds (and other compilers) keep one copy.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(__SANITIZE_THREAD__)
 // AVX2 with fused multiply-add: for sums where a fused rounding is welcome.
 #define EKKORA_CLONES_FOR_AVX2_AND_FMA __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
 // AVX2 alone: every product rounded as in the plain copy, so both copies give the same result.
 #define EKKORA_CLONES_FOR_AVX2 __attribute__ ((target_clones ("avx2", "default")))
#else
 #define EKKORA_CLONES_FOR_AVX2_AND_FMA
 #define EKKORA_CLONES_FOR_AVX2
#endif
