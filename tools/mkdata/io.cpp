#include "mkdata.h"

#include <cstdio>
#include <fstream>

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

bool write_file(const std::string& dir, const std::string& name, const Bytes& data) {
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "mkdata: cannot create %s\n", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace mkdata
