// Presenting spends most of its time here. A 256-entry table stays in the first-level cache
// whatever the screen shows; the AVX2 path gathers 8 colours in a register and stores them at
// once, because the processor issues far fewer stores than loads.
#include "platform/convert.h"

#include "platform/devices.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TEGEL_X86 1
#endif

namespace {

// Source, destination and table must not overlap: __restrict lets the compiler assume so.
void convert_row_plain(const uint8_t* __restrict src, uint32_t* __restrict dst, int w,
                       const uint32_t* __restrict lut) {
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        uint32_t four;
        // One load fetches four indices, and memcpy allows src any alignment. The lowest byte must
        // be the first pixel, as on little-endian machines: bytes 1, 2, 3, 4 load as 0x04030201,
        // so a is lut[1] and d is lut[4].
        std::memcpy(&four, src + x, sizeof four);
        const uint32_t a = lut[four & 0xFF], b = lut[(four >> 8) & 0xFF];
        const uint32_t c = lut[(four >> 16) & 0xFF], d = lut[four >> 24];
        dst[x] = a;
        dst[x + 1] = b;
        dst[x + 2] = c;
        dst[x + 3] = d;
    }
    for (; x < w; x++) dst[x] = lut[src[x]];
}

#ifdef TEGEL_X86
// Four indices of one little-endian word, the first in the lowest lane.
__attribute__((target("avx2"), always_inline)) inline __m128i
four_colours(const uint32_t* __restrict lut, uint32_t four) {
    const __m128i ab = _mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(lut[four & 0xFF])),
                                        static_cast<int>(lut[(four >> 8) & 0xFF]), 1);
    const __m128i cd =
        _mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(lut[(four >> 16) & 0xFF])),
                         static_cast<int>(lut[four >> 24]), 1);
    // Joins the two low halves, giving lanes a, b, c, d in pixel order.
    return _mm_unpacklo_epi64(ab, cd);
}

// Compiled for AVX2 whatever the build's flags, so callers must check avx2_present first; a
// processor without it would fault on these instructions.
__attribute__((target("avx2"))) void convert_row_avx2(const uint8_t* __restrict src,
                                                      uint32_t* __restrict dst, int w,
                                                      const uint32_t* __restrict lut) {
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        uint32_t four[4];
        std::memcpy(four, src + x, sizeof four);
        const __m128i p0 = four_colours(lut, four[0]), p1 = four_colours(lut, four[1]);
        const __m128i p2 = four_colours(lut, four[2]), p3 = four_colours(lut, four[3]);
        // _mm256_set_m128i takes its high half first, so p1, p0 stores pixels 0 to 7 in order; the
        // unaligned store lets dst start at any pixel.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_set_m128i(p1, p0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x + 8), _mm256_set_m128i(p3, p2));
    }
    // The last 0 to 15 pixels: a width of 30 leaves 14, done as three fours and two singles.
    convert_row_plain(src + x, dst + x, w - x, lut);
}

bool avx2_present() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void palette_argb(const uint8_t* dac, uint32_t* lut) {
    for (int i = 0; i < 256; i++) {
        const uint8_t* c = dac + 3 * i;
        // Three DAC bytes an entry, red first; the alpha byte is set to 0xFF, so every colour is
        // opaque.
        lut[i] = 0xFF000000u | (uint32_t{dac_to_8bit(c[0])} << 16) |
                 (uint32_t{dac_to_8bit(c[1])} << 8) | dac_to_8bit(c[2]);
    }
}

void convert_indices_plain(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w,
                           int h, const uint32_t* lut) {
    for (int y = 0; y < h; y++) convert_row_plain(src + y * src_pitch, dst + y * dst_pitch, w, lut);
}

void convert_indices_avx2(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w,
                          int h, const uint32_t* lut) {
#ifdef TEGEL_X86
    if (avx2_present()) {
        // With no gap between rows in either buffer the picture is one run, so the leftover pixels
        // are handled once, not per row: 320 x 200 becomes 64000 pixels.
        if (src_pitch == w && dst_pitch == w) { // one long row
            convert_row_avx2(src, dst, w * h, lut);
            return;
        }
        for (int y = 0; y < h; y++)
            convert_row_avx2(src + y * src_pitch, dst + y * dst_pitch, w, lut);
        return;
    }
#endif
    convert_indices_plain(src, src_pitch, dst, dst_pitch, w, h, lut);
}

bool convert_has_avx2() {
#ifdef TEGEL_X86
    return avx2_present();
#else
    return false;
#endif
}

void convert_indices(const uint8_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h,
                     const uint32_t* lut) {
    // No test is needed here: the AVX2 entry falls back to the portable path by itself.
    convert_indices_avx2(src, src_pitch, dst, dst_pitch, w, h, lut);
}
