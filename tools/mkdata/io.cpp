/*
 * Flattens a palette into red, green and blue bytes, entry by entry in order.
 */
#include "mkdata.h"

namespace mkdata {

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
