// PCX picture import: the listing of the folder's pictures, the reading of the chosen picture
// and the copy of the picture to the screen. The file itself is formats/pcx.h.
#pragma once

#include "formats/pcx.h"

#include <cstdint>

namespace kavel {

// The header of the last PCX file decoded.
extern formats::pcx_header header;

void read_putpcx();
void read_pcx(const char* name);
void view_pcxsc(const uint8_t* src, uint8_t* dst);

} // namespace kavel
