// mkdata DIR: writes the default and demo data files of the suite into DIR, only those that are
// missing (by the programs' own name rule), unless asked to write them all anew.
#include "mkdata.h"

#include "platform/dosfs.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    CLI::App app{"Writes the default and demo data files of the Tegel suite into a folder. Files "
                 "that are already there (in any case of their names) are kept."};
    std::string dir;
    bool anew = false, icons = false;
    app.add_option("DIR", dir, "the folder (created when missing)")->required();
    app.add_flag("-f,--force", anew, "write every file anew, replacing the ones that are there");
    app.add_flag("--icons", icons, "write the programs' icons (PNG) instead of the data");
    int icon_scale = 1;
    app.add_option("--icon-scale", icon_scale, "with --icons: each pixel N x N (64 x N pixels)")
        ->check(CLI::Range(1, 8));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2; // a usage error, as ever
    }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "mkdata: cannot create folder %s\n", dir.c_str());
        return 1;
    }

    using namespace mkdata;
    std::vector<NamedFile> files;
    try {
        if (icons) {
            files = icon_files(icon_scale);
            anew = true;
        } else {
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
        }
    } catch (const std::exception& e) {
        // A generator found its own art inconsistent (a bug here, not bad input).
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        return 1;
    }

    int status = 0, kept = 0;
    for (const NamedFile& f : files) {
        // The file the programs would open under this name; a new one keeps our spelling.
        const DosPath there = dos_resolve(dir + "/" + f.name);
        if (!there.file.empty() && !anew) {
            kept++;
            continue;
        }
        const std::string path = there.file.empty() ? dir + "/" + f.name : there.file;
        const std::string why = dos_write_file(path, f.data.data(), f.data.size());
        if (!why.empty()) {
            std::fprintf(stderr, "mkdata: cannot write %s: %s\n", path.c_str(), why.c_str());
            status = 1;
            continue;
        }
        std::printf("%-12s %6zu bytes\n", f.name.c_str(), f.data.size());
    }
    if (kept > 0)
        std::printf("kept %d file%s already in %s (mkdata --force %s writes them anew)\n", kept,
                    kept == 1 ? "" : "s", dir.c_str(), dir.c_str());
    return status;
}
