// The slicing kernels at twice the baseline's width, built for AVX2 (this
// unit alone: see Kernels.inl for what it must not share) and used only
// where the processor has it.

#define SALON_SLICER_WIDTH avx2
#include "engine/render/slicer/Kernels.inl"
