#pragma once

namespace kovalt {

/// For when a computation starts or resumes after painting. Qt can leave the upper halves of the AVX registers in use,
/// and until they are cleared some processors run our SSE arithmetic at a third of its speed.
inline void clear_upper_vector_registers() {
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
#endif
}

}  // namespace kovalt
