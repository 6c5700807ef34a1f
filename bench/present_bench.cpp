// Presenting, as multiples of a plain copy of the 256000 bytes of a frame's colours: a full
// conversion of the busy screen, and the whole present work (change checks, conversion, cursor,
// upload into a streaming texture) when a 16 x 16 area changed and when only the pointer moved.
// Goals: within 2, 0.4 and 0.4.
#include "bench/side_by_side.h"
#include "platform/convert.h"
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/present.h"
#include "platform/sdl/sdl_present.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t frame_bytes = SCREEN_BYTES * sizeof(uint32_t);

// A busy screen (no two neighbours alike) with a full palette and the cursor shown, as in an
// editor.
void setup_screen() {
    static bool done = false;
    if (done) return;
    done = true;
    pc_reset(); // the script backend without a script: never a window, polls never end
    pc_set_video_mode(0x13);
    pc_outp(0x3C8, 0);
    for (int i = 0; i < 768; i++) pc_outp(0x3C9, static_cast<uint8_t>((i * 7) & 63));
    for (int i = 0; i < SCREEN_BYTES; i++) pc_vram[i] = static_cast<uint8_t>(i * 31 + i / SCREEN_W);
    MouseRegs r;
    r.ax = 0;
    pc_int33(r);
    r = MouseRegs{};
    r.ax = 1;
    pc_int33(r);
    mouse_host_move(320, 100);
}

template <void (*convert)(const uint8_t*, int, uint32_t*, int, int, int, const uint32_t*)>
void BM_full_conversion(benchmark::State& state) {
    setup_screen();
    std::vector<uint32_t> dst(SCREEN_BYTES);
    uint32_t lut[256];
    palette_argb(pc_dac(), lut);
    time_against_memcpy(
        state, frame_bytes, [] {},
        [&] {
            convert(pc_vram, SCREEN_W, dst.data(), SCREEN_W, SCREEN_W, SCREEN_H, lut);
            benchmark::DoNotOptimize(dst.data());
        });
}
void BM_full_conversion_avx2(benchmark::State& state) {
    if (!convert_has_avx2()) state.SkipWithError("no AVX2 here");
    BM_full_conversion<convert_indices_avx2>(state);
}
void BM_full_conversion_plain(benchmark::State& state) {
    BM_full_conversion<convert_indices_plain>(state);
}
SIDE_BY_SIDE(BM_full_conversion_avx2);
SIDE_BY_SIDE(BM_full_conversion_plain);

// A streaming texture of SDL's software renderer on a surface: the upload is SDL's own, with no
// display needed.
struct Uploader {
    Uploader() {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H)
                           : nullptr;
    }
    ~Uploader() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// The present work after change() did its part: what a window's look at the picture costs.
template <class Change> void present_work(benchmark::State& state, Change change) {
    setup_screen();
    Uploader up;
    if (!up.texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto shown = std::make_unique<ShownPicture>();
    ScreenRect areas[MAX_CHANGED_AREAS];
    present_changes(*shown, areas);
    int n = 0;
    time_against_memcpy(state, frame_bytes, change, [&] {
        n = present_changes(*shown, areas);
        upload_areas(up.texture, shown->argb, areas, n);
    });
    state.counters["areas"] = n;
}

void BM_present_16x16_change(benchmark::State& state) {
    int k = 0;
    present_work(state, [&k] {
        k++;
        for (int y = 40; y < 56; y++)
            for (int x = 200; x < 216; x++) pc_vram[y * SCREEN_W + x] = static_cast<uint8_t>(x + k);
    });
}
SIDE_BY_SIDE(BM_present_16x16_change);

void BM_present_pointer_move(benchmark::State& state) {
    int k = 0;
    present_work(state, [&k] {
        k = (k + 1) % 64;
        mouse_host_move(200 + 2 * k, 60 + k);
    });
}
SIDE_BY_SIDE(BM_present_pointer_move);

} // namespace
