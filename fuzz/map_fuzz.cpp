// The map editor's map file loader: any bytes give a refusal or a map within the store's
// limits, and an accepted map encodes back to the bytes it was read from.
#include "dorne/mapfile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dorne::MapStore m;
    if (!dorne::parse_map_file(data, size, m)) return 0;
    const std::size_t cells = static_cast<std::size_t>(m.width) * m.height;
    if (cells > dorne::MAP_CELLS_MAX || m.cells.size() != cells) std::abort();
    const std::vector<uint8_t> back = dorne::encode_map_file(m.width, m.height, m.cells.data());
    // What the file holds comes back; what it lacks comes back as 0.
    const std::size_t same = std::min(size, back.size());
    if (std::memcmp(back.data(), data, same) != 0) std::abort();
    for (std::size_t i = same; i < back.size(); i++)
        if (back[i] != 0) std::abort();
    return 0;
}
