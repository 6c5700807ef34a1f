/*
 * Copies the picture texture to its rectangle in the window, either directly or by way of an
 * intermediate texture. That texture is made when a smooth view first needs it and kept until the
 * whole multiples change or reset drops it.
 */
#include "platform/sdl/sdl_scaler.h"

#include "platform/pc.h"

void Scaler::draw(SDL_Renderer* renderer, SDL_Texture* picture, const ViewRect& view) {
    const SDL_Rect dst{view.x, view.y, view.w, view.h};
    const int w = SCREEN_W * view.sx, h = SCREEN_H * view.sy;
    if (view.smooth && (!stage || stage_w != w || stage_h != h)) {
        reset();
        stage =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (stage) {
            // The mode applies when the stage is read, so only the last step blends.
            SDL_SetTextureScaleMode(stage, SDL_ScaleModeLinear);
            stage_w = w;
            stage_h = h;
        }
    }
    // Without render targets the picture still shows, scaled by nearest pixels.
    if (!view.smooth || !stage || SDL_SetRenderTarget(renderer, stage) != 0) {
        SDL_RenderCopy(renderer, picture, nullptr, &dst);
        return;
    }
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    // The output must be the window again before the last copy, or the stage would be drawn into
    // itself.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, stage, nullptr, &dst);
}

void Scaler::reset() {
    if (stage) SDL_DestroyTexture(stage);
    stage = nullptr;
    stage_w = stage_h = 0;
}
