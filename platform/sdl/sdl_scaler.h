// Draws the picture into its place in the window as view/geometry.h planned it: straight, with
// nearest scaling, when every pixel is a whole block of output pixels; else first nearest into a
// texture of whole multiples, then one linear step to the final size (sharp, even pixels).
#pragma once

#include "platform/view/geometry.h"

#include <SDL.h>

class Scaler {
  public:
    ~Scaler() { reset(); }
    void draw(SDL_Renderer* renderer, SDL_Texture* picture, const ViewRect& view);
    // Drops the intermediate texture (the renderer is going away or lost its textures).
    void reset();

  private:
    SDL_Texture* stage = nullptr;
    int stage_w = 0, stage_h = 0;
};
