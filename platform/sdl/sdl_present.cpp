#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// TEGEL_RENDER: "software" (the window surface) or "accelerated" (the renderer's texture);
// anything else chooses by the renderer.
enum class RenderSetting { Choose, Software, Accelerated };

RenderSetting render_setting() {
    const char* v = std::getenv("TEGEL_RENDER");
    if (v && !std::strcmp(v, "software")) return RenderSetting::Software;
    if (v && !std::strcmp(v, "accelerated")) return RenderSetting::Accelerated;
    return RenderSetting::Choose;
}

// The window surface is written as 0x00RRGGBB words, as the picture's colours are.
bool surface_takes_argb(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u &&
           f->Bmask == 0xFFu;
}

// How n output pixels sample size picture pixels that were first made whole blocks of `whole`
// (nearest) and then, when smooth, scaled to n in one linear step, as the renderer draws them:
// each output pixel's two picture pixels and the weight of the second. Without the smooth step
// an output pixel takes the block under its centre.
template <class Sample>
void sample_map(int n, int size, int whole, bool smooth, std::vector<Sample>& out,
                std::vector<int>& from_b, std::vector<int>& from_a) {
    out.assign(static_cast<std::size_t>(n), Sample{});
    const int64_t stage = int64_t{size} * whole;
    for (int i = 0; i < n; i++) {
        Sample& s = out[static_cast<std::size_t>(i)];
        if (!smooth) {
            s.a = s.b = static_cast<int>((2 * int64_t{i} + 1) * size / (2 * int64_t{n}));
            continue;
        }
        // The centre of output pixel i in stage pixels, less half a pixel, in 256ths.
        const int64_t u =
            std::max<int64_t>(((2 * int64_t{i} + 1) * stage * 256) / (2 * n) - 128, 0);
        const int64_t t0 = std::min(u / 256, stage - 1), t1 = std::min(t0 + 1, stage - 1);
        s.a = static_cast<int>(t0 / whole);
        s.b = static_cast<int>(t1 / whole);
        s.weight = s.a == s.b ? 0 : static_cast<uint32_t>(u % 256);
    }
    from_b.assign(static_cast<std::size_t>(size) + 1, n);
    from_a.assign(static_cast<std::size_t>(size) + 1, n);
    for (int i = n - 1; i >= 0; i--) {
        from_b[static_cast<std::size_t>(out[static_cast<std::size_t>(i)].b)] = i;
        from_a[static_cast<std::size_t>(out[static_cast<std::size_t>(i)].a)] = i;
    }
    // A picture pixel no output pixel takes (a view smaller than the picture) starts where the
    // next one does.
    for (int c = size - 1; c >= 0; c--) {
        const auto k = static_cast<std::size_t>(c);
        from_b[k] = std::min(from_b[k], from_b[k + 1]);
        from_a[k] = std::min(from_a[k], from_a[k + 1]);
    }
}

// a and b mixed, w/256 of b, each channel rounded.
uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    if (w == 0) return a;
    const uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w + 0x800080u) >> 8;
    const uint32_t g = ((a & 0xFF00u) * (256 - w) + (b & 0xFF00u) * w + 0x8000u) >> 8;
    return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0xFF00u);
}

using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int GL_RENDERER_NAME = 0x1F01; // GL_RENDERER

} // namespace

bool renderer_has_gpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (!(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return true;
    // Mesa's software OpenGL calls itself accelerated; its name gives it away. The renderer's
    // context is the current one.
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(GL_RENDERER_NAME) : nullptr;
    if (!name) return true;
    const char* n = reinterpret_cast<const char*>(name);
    return !std::strstr(n, "llvmpipe") && !std::strstr(n, "softpipe") &&
           !std::strstr(n, "swrast") && !std::strstr(n, "Software");
}

void upload_areas(SDL_Texture* texture, const uint32_t* argb, const ScreenRect* areas, int n) {
    for (int i = 0; i < n; i++) {
        const ScreenRect& a = areas[i];
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        SDL_UpdateTexture(texture, &r, argb + a.y * SCREEN_W + a.x, SCREEN_W * 4);
    }
}

SdlPresenter::SdlPresenter() : shown(std::make_unique<ShownPicture>()) {}

SdlPresenter::~SdlPresenter() {
    close();
}

// Whether SDL's renderer has a GPU here, asked of a hidden window of its own: ours never gets
// (and loses) an OpenGL context when it ends up drawn in software.
bool gpu_renderer_available() {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (!w) return false;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    const bool gpu = r && renderer_has_gpu(r);
    if (r) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return gpu;
}

bool SdlPresenter::open(SDL_Window* w) {
    window = w;
    shown->valid = false;
    const RenderSetting setting = render_setting();
    if (setting == RenderSetting::Accelerated ||
        (setting == RenderSetting::Choose && gpu_renderer_available())) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
        if (r) return open_texture(r);
    }
    if (open_surface()) return true;
    // A surface we cannot write: SDL's own software renderer then.
    return open_texture(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

bool SdlPresenter::open_texture(SDL_Renderer* r) {
    renderer = r;
    if (!renderer) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                SCREEN_W, SCREEN_H);
    if (!texture) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    surface_path = false;
    return true;
}

bool SdlPresenter::open_surface() {
    // Straight to the display: not through a texture of SDL's own, which would redraw the whole
    // window for every update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || !surface_takes_argb(s)) return false;
    surface_path = true;
    return true;
}

void SdlPresenter::close() {
    scaler.reset();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    surface_path = false;
}

void SdlPresenter::relayout(bool shape) {
    aspect = shape;
    int ow = 0, oh = 0;
    if (surface_path) {
        SDL_Surface* s = SDL_GetWindowSurface(window); // a new one after a size change
        if (s) ow = s->w, oh = s->h;
    } else {
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
    }
    view_ = view_fit(ow, oh, aspect);
    out_w_ = std::max(ow, 1);
    out_h_ = std::max(oh, 1);
    if (surface_path) {
        sample_map(view_.w, SCREEN_W, view_.sx, view_.smooth, cols, col_from_b, col_from_a);
        sample_map(view_.h, SCREEN_H, view_.sy, view_.smooth, rows, row_from_b, row_from_a);
    }
}

bool SdlPresenter::present(bool whole) {
    const int n = present_changes(*shown, areas);
    if (n == 0 && !whole && !upload_all) return false;
    if (!surface_path) {
        present_texture(n, whole);
        return true;
    }
    return present_surface(n, whole);
}

void SdlPresenter::present_texture(int n, bool whole) {
    if (upload_all) {
        const ScreenRect all{0, 0, SCREEN_W, SCREEN_H};
        upload_areas(texture, shown->argb, &all, 1);
        upload_all = false;
    } else {
        upload_areas(texture, shown->argb, areas, n);
    }
    (void)whole; // the renderer draws the whole window every time
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    scaler.draw(renderer, texture, view_);
    SDL_RenderPresent(renderer);
}

bool SdlPresenter::present_surface(int n, bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return false;
    if (s->w != out_w_ || s->h != out_h_) { // resized before we heard of it
        relayout(aspect);
        whole = true;
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    SDL_Rect rects[MAX_CHANGED_AREAS];
    if (whole) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        scale_area(s, ScreenRect{0, 0, SCREEN_W, SCREEN_H});
    } else {
        for (int i = 0; i < n; i++) rects[i] = scale_area(s, areas[i]);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, rects, n);
    return true;
}

// Scales one area of the picture into the surface; returns the output rectangle it covers.
SDL_Rect SdlPresenter::scale_area(SDL_Surface* s, const ScreenRect& r) const {
    const int x0 = col_from_b[static_cast<std::size_t>(r.x)];
    const int x1 = col_from_a[static_cast<std::size_t>(r.x + r.w)];
    const int y0 = row_from_b[static_cast<std::size_t>(r.y)];
    const int y1 = row_from_a[static_cast<std::size_t>(r.y + r.h)];
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    const uint32_t* prev = nullptr;
    const Sample* prev_row = nullptr;
    for (int y = y0; y < y1; y++) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + (view_.y + y) * s->pitch) + view_.x;
        const Sample& rs = rows[static_cast<std::size_t>(y)];
        if (prev_row && rs.weight == 0 && prev_row->weight == 0 && rs.a == prev_row->a) {
            std::memcpy(out + x0, prev + x0, static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        const uint32_t* ra = shown->argb + rs.a * SCREEN_W;
        const uint32_t* rb = shown->argb + rs.b * SCREEN_W;
        for (int x = x0; x < x1; x++) {
            const Sample& cs = cols[static_cast<std::size_t>(x)];
            const uint32_t top = mix(ra[cs.a], ra[cs.b], cs.weight);
            out[x] = rs.weight == 0 ? top : mix(top, mix(rb[cs.a], rb[cs.b], cs.weight), rs.weight);
        }
        prev = out;
        prev_row = &rs;
    }
    return SDL_Rect{view_.x + x0, view_.y + y0, x1 - x0, y1 - y0};
}

bool SdlPresenter::device_reset() {
    if (surface_path) return true;
    scaler.reset();
    if (texture) SDL_DestroyTexture(texture);
    SDL_Renderer* r = renderer;
    renderer = nullptr;
    if (!open_texture(r)) return false;
    upload_all = true;
    return true;
}
