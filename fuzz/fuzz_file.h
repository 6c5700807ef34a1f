// Fuzz targets of loaders that read a named file: the input becomes that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline bool write_fuzz_file(const char* name, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
