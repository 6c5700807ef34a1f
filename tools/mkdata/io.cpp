#include "mkdata.h"

namespace mkdata {

void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

Bytes palette_bytes(const Palette& p) {
    Bytes out;
    out.reserve(768);
    for (const Rgb& c : p) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    return out;
}

} // namespace mkdata
