// mkdata DIR: writes the default and demo data files of the suite into DIR.
#include "mkdata.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "mkdata: cannot create folder %s\n", dir.c_str());
        return 1;
    }

    using namespace mkdata;
    std::vector<NamedFile> files;
    try {
        files = {
            {"PALETTE.PLT", palette_bytes(editor_palette())},
            {"ENG.FNT", font_file()},
            {"MOUSE.FNT", cursor_file()},
            {"sound.snd", sound_file()},
            {"sprite.plt", palette_bytes(world_palette())},
            {"tree.pat", tile_file()},
            {"tree.map", map_file()},
            {"SAMPLE.PCX", pcx_file()},
        };
        for (NamedFile& hero : hero_files()) files.push_back(std::move(hero));
    } catch (const std::exception& e) {
        // A generator found its own art inconsistent (a bug here, not bad input).
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        return 1;
    }

    for (const NamedFile& f : files) {
        if (!write_file(dir, f.name, f.data)) return 1;
        std::printf("%-12s %6zu bytes\n", f.name.c_str(), f.data.size());
    }
    return 0;
}
