// Palette indices to 0xAARRGGBB colours: the one conversion every presented pixel goes through.
// Pure functions over memory, kept apart so that every path can be checked and timed alone.
#pragma once

#include <cstdint>

// The colours of the 256 indices for a DAC of 768 6-bit values.
void palette_argb(const uint8_t* dac, uint32_t* lut);

// w x h indices (src_pitch bytes a row) through lut into colours (dst_pitch pixels a row), with
// the fastest path this processor has.
void convert_indices(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h,
                     const uint32_t* lut);

// The paths one by one, for the tests and the benchmarks: the portable one, and the AVX2 one
// (the portable one again where the processor or the compiler has no AVX2).
void convert_indices_plain(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w,
                           int h, const uint32_t* lut);
void convert_indices_avx2(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w,
                          int h, const uint32_t* lut);
// Whether convert_indices takes the AVX2 path.
bool convert_has_avx2();
