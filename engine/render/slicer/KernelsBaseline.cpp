// The slicing kernels for every x86-64 processor, and the choice of width.

#include <cstdlib>

// Builds the baseline table of kernels and chooses between it and the AVX2 table, falling back to
// the baseline.
#define SALON_SLICER_WIDTH baseline
#include "engine/render/slicer/Kernels.inl"

namespace engine::slicer {

#if SALON_SLICER_AVX2
namespace avx2 {
extern const Kernels kKernels;
}
#endif

const Kernels& BaselineKernels() { return baseline::kKernels; }

const Kernels* Avx2Kernels() {
#if SALON_SLICER_AVX2
    if (__builtin_cpu_supports("avx2")) return &avx2::kKernels;
#endif
    return nullptr;
}

const Kernels& ChosenKernels() {
    // Decided on the first call; changing the environment later has no effect.
    static const Kernels& chosen = [] {
        const char* off = std::getenv("SALON_NO_AVX2");
        const Kernels* wide = Avx2Kernels();
        // An empty SALON_NO_AVX2 counts as unset; any other value, even 0, selects the baseline.
        return wide && !(off && *off) ? *wide : BaselineKernels();
    }();
    return chosen;
}

}  // namespace engine::slicer
