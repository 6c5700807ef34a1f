// Getting the picture into the window. Where SDL's renderer has a GPU behind it, a streaming
// texture takes the changed areas and the renderer scales it. Without one (no GPU, a software
// OpenGL, TEGEL_RENDER=software) scaling the whole window every frame would cost most of a
// frame's time, so the changed areas are scaled straight into the window's surface and only
// those are sent to the display.
#pragma once

#include "platform/present.h"
#include "platform/sdl/sdl_scaler.h"
#include "platform/view/geometry.h"

#include <SDL.h>

#include <memory>
#include <vector>

class SdlPresenter {
  public:
    SdlPresenter();
    ~SdlPresenter();
    // Sets presenting up for window. False on failure (SDL_GetError says why).
    bool open(SDL_Window* window);
    void close();
    // Takes in the window's present size: the output in pixels and the picture's rectangle in it.
    void relayout(bool shape);
    int out_w() const { return out_w_; }
    int out_h() const { return out_h_; }
    const ViewRect& view() const { return view_; }
    // Shows what changed since the last call; with whole, the whole window again (after a
    // resize or an expose). True when it drew anything.
    bool present(bool whole);
    // The render device was lost with its textures. False when no new texture can be made.
    bool device_reset();
    // True when drawing into the window surface.
    bool software() const { return surface_path; }

  private:
    bool open_texture(SDL_Renderer* r);
    bool open_surface();
    void present_texture(int n, bool whole);
    bool present_surface(int n, bool whole);
    SDL_Rect scale_area(SDL_Surface* surface, const ScreenRect& r) const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Scaler scaler;
    bool surface_path = false;
    bool aspect = false;
    bool upload_all = false; // the texture lost its picture
    std::unique_ptr<ShownPicture> shown;
    ScreenRect areas[MAX_CHANGED_AREAS];
    ViewRect view_;
    int out_w_ = 1, out_h_ = 1;
    // For the window surface: how each output column and row of the view samples the picture.
    struct Sample {
        int a = 0, b = 0;    // the two picture columns (rows) it lies between
        uint32_t weight = 0; // of b, in 256ths
    };
    std::vector<Sample> cols, rows;
    // The first output column (row) whose samples reach picture column (row) c: by b, by a;
    // one more at the end.
    std::vector<int> col_from_b, col_from_a, row_from_b, row_from_a;
};

// Uploads the n areas of argb (the whole picture, SCREEN_W pixels a row) into texture.
void upload_areas(SDL_Texture* texture, const uint32_t* argb, const ScreenRect* areas, int n);

// Whether a renderer has a real GPU behind it: accelerated, and not a software OpenGL.
bool renderer_has_gpu(SDL_Renderer* renderer);
