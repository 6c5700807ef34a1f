// PCX picture import: the listing of the folder's pictures, the reading of the chosen picture
// and the copy of the picture to the screen. The file itself is formats/pcx.h.
#pragma once

#include "kavel/kavel.h"

#include <cstdint>

namespace kavel {

void read_putpcx();
void read_pcx(const char* name);
void view_pcxsc(const uint8_t* src, uint8_t* dst);

} // namespace kavel
