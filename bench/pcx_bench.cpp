// Decoding a 320 x 200 PCX picture against a plain memcpy of its 64000 pixels and against
// SDL2_image's IMG_LoadPCX_RW on the same bytes, timed side by side in the same run. Goals:
// within 30 copies and a tenth of SDL2_image. The reference decoder for comparison.
#include "bench/side_by_side.h"
#include "formats/pcx.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace {

// A picture of the kind tiles are cut from: flat areas (runs) with detail (literals).
std::vector<uint8_t> make_picture() {
    std::vector<uint8_t> pixels(64000), palette(768);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            pixels[static_cast<std::size_t>(y * 320 + x)] =
                (x / 16 + y / 16) % 3 == 0 ? static_cast<uint8_t>(x * 7 + y * 13)
                                           : static_cast<uint8_t>(32 + (x / 16 + y / 16) % 90);
    for (std::size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<uint8_t>(i);
    return formats::encode_pcx(320, 200, pixels.data(), palette.data());
}

using Decoder = bool (*)(const uint8_t*, std::size_t, formats::pcx_header&, uint8_t*, uint8_t*);

struct Decode {
    explicit Decode(Decoder d) : decoder(d), file(make_picture()), screen(64000), palette(768) {}
    void operator()() {
        decoder(file.data(), file.size(), hdr, screen.data(), palette.data());
        benchmark::DoNotOptimize(screen.data());
    }
    Decoder decoder;
    std::vector<uint8_t> file, screen, palette;
    formats::pcx_header hdr{};
};

template <Decoder decoder> void BM_pcx_decode_vs_memcpy(benchmark::State& state) {
    Decode decode(decoder);
    time_against_memcpy(
        state, 64000, [] {}, decode);
    state.counters["file_bytes"] = static_cast<double>(decode.file.size());
}
void BM_pcx_decode_vs_memcpy_fast(benchmark::State& state) {
    BM_pcx_decode_vs_memcpy<formats::pcx_decode>(state);
}
void BM_pcx_decode_vs_memcpy_reference(benchmark::State& state) {
    BM_pcx_decode_vs_memcpy<formats::pcx_decode_reference>(state);
}
SIDE_BY_SIDE(BM_pcx_decode_vs_memcpy_fast);
SIDE_BY_SIDE(BM_pcx_decode_vs_memcpy_reference);

void BM_pcx_decode_vs_sdl_image(benchmark::State& state) {
    Decode decode(formats::pcx_decode);
    bool loaded = true;
    time_side_by_side(
        state, [] {}, decode,
        [&] {
            SDL_RWops* rw =
                SDL_RWFromConstMem(decode.file.data(), static_cast<int>(decode.file.size()));
            SDL_Surface* s = rw ? IMG_LoadPCX_RW(rw) : nullptr;
            loaded = loaded && s;
            benchmark::DoNotOptimize(s);
            if (s) SDL_FreeSurface(s);
            if (rw) SDL_RWclose(rw);
        },
        "sdl_image_us");
    if (!loaded) state.SkipWithError(IMG_GetError());
}
SIDE_BY_SIDE(BM_pcx_decode_vs_sdl_image);

} // namespace
