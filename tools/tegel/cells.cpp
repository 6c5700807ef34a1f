// A Tiled map's cells as the suite's map: the layers taken, the tiles their cells show, and the
// numbers those tiles get in the one tile file.
#include "tools/tegel/tiled.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tegel {

namespace {

// Joins the names into one run of text for messages: a and b come out as "a", "b", and an empty
// list gives an empty string. A quote inside a name is not escaped, so the result is for reading,
// not for parsing.
std::string quoted_list(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

// The tile layers taken, with a warning naming the layers left out.
std::vector<std::size_t> chosen_layers(const TiledMap& map, const LayerChoice& choice,
                                       const std::string& name) {
    // Holds indexes into map.layers in ascending order, which is also the order the cells are
    // stacked in later. It has at least one entry on return: the first two branches refuse when
    // nothing was found, and the last takes layer 0, which is why the caller checks for a tile
    // layer first.
    std::vector<std::size_t> taken;
    if (choice.flatten) {
        for (std::size_t i = 0; i < map.layers.size(); i++)
            if (map.layers[i].looks.visible) taken.push_back(i);
        if (taken.empty())
            refuse(name, "has no visible tile layer to draw (--layer takes a hidden one)");
        // Cells are combined by their index in the map, so a layer with a pixel offset has no
        // whole cell to land on. Only the visible layers are checked; a hidden shifted one does no
        // harm.
        for (std::size_t i : taken) {
            const LayerLooks& l = map.layers[i].looks;
            if (l.offset_x != 0 || l.offset_y != 0)
                refuse(name, "layer \"" + map.layers[i].name +
                                 "\" is drawn shifted off the map's cells, which --flatten "
                                 "cannot draw (--layer takes it alone)");
        }
    } else if (choice.layer) {
        const std::string& want = *choice.layer;
        // The loop ends at the first match, so of two layers with the same name this finds the
        // lower one; the other can still be reached by its number.
        for (std::size_t i = 0; i < map.layers.size() && taken.empty(); i++)
            if (map.layers[i].name == want) taken.push_back(i);
        // A number is tried only after no name matched, so a layer called "2" wins over the second
        // layer. At most nine digits are let through, which keeps std::stoul within range.
        if (taken.empty() && !want.empty() && want.size() <= 9 &&
            want.find_first_not_of("0123456789") == std::string::npos) {
            const std::size_t n = std::stoul(want);
            // Numbers count from 1 as in the refusal's list below: "3" takes map.layers[2]. "0" or
            // a number past the end leaves taken empty and ends in that refusal.
            if (n >= 1 && n <= map.layers.size()) taken.push_back(n - 1);
        }
        if (taken.empty()) {
            std::vector<std::string> names;
            for (const TiledLayer& l : map.layers) names.push_back(l.name);
            refuse(name, "has no tile layer \"" + want +
                             "\" (its tile layers, from 1: " + quoted_list(names) + ")");
        }
    } else {
        taken.push_back(0);
    }
    std::vector<std::string> left;
    for (std::size_t k = 0; k < map.layer_names.size(); k++) {
        bool is_taken = false;
        // layer_at[i] is the place of tile layer i in layer_names. Comparing places instead of
        // names keeps two layers of the same name apart, so the one not taken is still reported.
        for (std::size_t i : taken) is_taken = is_taken || map.layer_at[i] == k;
        if (!is_taken) left.push_back(map.layer_names[k]);
    }
    if (!left.empty()) {
        if (choice.flatten) {
            std::vector<std::string> names;
            for (std::size_t i : taken) names.push_back(map.layers[i].name);
            warn(name, "draws the layers " + quoted_list(names) + " together and leaves out " +
                           quoted_list(left));
        } else {
            warn(name, "takes the layer \"" + map.layers[taken[0]].name + "\" and leaves out " +
                           quoted_list(left));
        }
    }
    return taken;
}

} // namespace

// Works in passes over the map: gather a stack of tiles for each cell, settle which tilesets
// count, collect the distinct flipped or layered stacks as variants, decide whether all tiles or
// just the shown ones are kept, then write tiles and cell numbers. The later passes rely on the
// stacks staying unchanged after the first, because a stack serves as the lookup key for its
// number.
TiledImport import_cells(const TiledMap& map, const LayerChoice& choice, const std::string& name) {
    // Comes first because the sizes are narrowed to uint16_t further down, and those casts do no
    // range check of their own.
    check_map_size(map.width, map.height, name);
    // The suite's own tools refuse a map of no cells when it goes out again.
    if (map.width == 0 || map.height == 0)
        refuse(name, "map of " + size_text(map.width, map.height) + " cells has no cells");
    check_has_tile_layer(map, name);
    const uint32_t tw = map.tilewidth, th = map.tileheight;
    // A zero here would also become a division by zero where the capacity of the tile file is
    // worked out.
    if (tw == 0 || th == 0) refuse(name, "map of tiles of " + size_text(tw, th));
    TiledImport im;
    const std::vector<std::size_t> layers = chosen_layers(map, choice, name);
    const std::size_t n = std::size_t{map.width} * map.height;
    im.cells.width = static_cast<uint16_t>(map.width);
    im.cells.height = static_cast<uint16_t>(map.height);
    // 0 stands for an empty cell and stays wherever no layer taken shows a tile; tile number v is
    // stored as v + 1.
    im.cells.cells.assign(n, 0);

    // What each cell shows, bottom to top.
    std::vector<Stack> stacks(n);
    std::vector<bool> used(map.tilesets.size(), false);
    uint64_t flipped_cells = 0;
    for (std::size_t i = 0; i < n; i++) {
        bool flipped = false;
        for (std::size_t l : layers) {
            const uint32_t gid = map.layers[l].gids[i];
            if (gid == 0) continue;
            const std::string at =
                "cell (" + std::to_string(i % map.width) + ", " + std::to_string(i / map.width) +
                ")" + (map.layers.size() > 1 ? " of layer \"" + map.layers[l].name + "\"" : "");
            // The flip flags share the gid with the tile number, so they must be masked off before
            // the number is compared with any firstgid.
            const uint32_t id = gid & ~GID_FLIP_BITS;
            // The tileset count serves as "none found". The loop picks the tileset with the
            // highest firstgid not above the id, whatever order the tilesets are listed in. With
            // firstgids 1 and 101, id 150 belongs to the second, as its tile 49.
            std::size_t ts = map.tilesets.size();
            for (std::size_t k = 0; k < map.tilesets.size(); k++)
                if (id >= map.tilesets[k].firstgid &&
                    (ts == map.tilesets.size() ||
                     map.tilesets[k].firstgid > map.tilesets[ts].firstgid))
                    ts = k;
            const TiledTileset* t = ts < map.tilesets.size() ? &map.tilesets[ts] : nullptr;
            // The subtraction cannot wrap, since the tileset was chosen with firstgid at or below
            // the id. The test catches ids in a gap between two tilesets as well as those past the
            // last.
            if (!t || id - t->firstgid >= t->tilecount)
                refuse(name,
                       at + " has gid " + std::to_string(id) + ", past the tileset" +
                           (t ? " \"" + t->name + "\" of " + std::to_string(t->tilecount) + " tiles"
                              : ""));
            if (t->tilewidth != tw || t->tileheight != th)
                refuse(name, at + " shows a tile of the tileset \"" + t->name +
                                 "\", whose tiles of " + size_text(t->tilewidth, t->tileheight) +
                                 " are not the map's " + size_text(tw, th) +
                                 " (a suite map has one tile size)");
            const uint8_t flips = static_cast<uint8_t>(gid >> GID_FLIP_SHIFT & 7);
            // The diagonal flip swaps the axes, so a 16 x 8 tile would turn into one of 8 x 16 and
            // no longer fit its cell.
            if ((flips & FLIP_D) && tw != th)
                refuse(name, at + " is rotated, which tiles of " + size_text(tw, th) +
                                 " cannot be: they are not square");
            flipped = flipped || flips != 0;
            used[ts] = true;
            stacks[i].push_back(
                {static_cast<uint32_t>(ts), id - t->firstgid, flips, static_cast<uint32_t>(l)});
        }
        // Adds one for a cell with any flipped tile, however many of its layers are flipped.
        flipped_cells += flipped;
        // A tile alone shows as it is, whatever its layer's opacity (tiles hold no see-through
        // pixels) unless a tint colours it; taken without --flatten, a layer's looks are not drawn.
        Stack& st = stacks[i];
        // Clearing the layer lets the same tile shown through different layers compare equal and
        // share one number. A tinted tile keeps its layer when flattening, because the colouring
        // makes it a picture of its own.
        if (st.size() == 1) {
            const Rgba& tint = map.layers[st[0].layer].looks.tint;
            if (!choice.flatten || (tint.r == 255 && tint.g == 255 && tint.b == 255))
                st[0].layer = NO_LAYER;
        }
    }

    // The tilesets the tiles come from; for a map without cells, the first.
    std::vector<std::size_t> order(map.tilesets.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return map.tilesets[a].firstgid < map.tilesets[b].firstgid;
    });
    // Walking the sorted order puts im.tilesets in ascending firstgid. The bases below then ascend
    // too, which the search from a place back to its tileset depends on.
    for (std::size_t k : order)
        if (used[k]) im.tilesets.push_back(static_cast<uint32_t>(k));
    if (im.tilesets.empty() && !map.tilesets.empty()) {
        const TiledTileset& t = map.tilesets[order.front()];
        // The cell loop checks the size only of tilesets it meets, so one taken for an empty map
        // has to be checked here.
        if (t.tilewidth != tw || t.tileheight != th)
            refuse(name, "map tiles of " + size_text(tw, th) + " differ from the tileset's " +
                             size_text(t.tilewidth, t.tileheight));
        im.tilesets.push_back(static_cast<uint32_t>(order.front()));
    }

    // A tile of the tilesets by its place among all of theirs.
    std::vector<uint64_t> base(map.tilesets.size(), 0);
    // Lays the tilesets end to end. With 100 and 40 tiles the bases are 0 and 100, so tile 5 of
    // the second has place 105. Tilesets left out keep base 0, but no cell refers to them.
    uint64_t base_count = 0;
    for (uint32_t k : im.tilesets) {
        base[k] = base_count;
        base_count += map.tilesets[k].tilecount;
    }
    const auto is_plain = [](const Stack& st) {
        return st.size() == 1 && st[0].flips == 0 && st[0].layer == NO_LAYER;
    };

    // Flipped tiles and stacks of layers, each once, in the order the map first shows them.
    std::map<Stack, uint32_t> variant_at;
    std::vector<Stack> variants;
    uint64_t layered_cells = 0, flipped_variants = 0;
    for (const Stack& st : stacks) {
        if (st.empty() || is_plain(st)) continue;
        layered_cells += st.size() > 1 || st[0].layer != NO_LAYER;
        // The index is taken before the push, so it equals the stack's position in variants. A
        // stack seen before is not inserted again and keeps its first index.
        if (variant_at.emplace(st, static_cast<uint32_t>(variants.size())).second) {
            // A single tile without a layer that is not plain can only be a flipped one; the
            // remaining variants are layered or tinted.
            flipped_variants += st.size() == 1 && st[0].layer == NO_LAYER;
            variants.push_back(st);
        }
    }
    // Holds when at most one tileset is used and no variant depends on a layer. Flipped tiles
    // alone do not clear it.
    im.plain = im.tilesets.size() <= 1;
    for (const Stack& st : variants)
        im.plain = im.plain && st.size() == 1 && st[0].layer == NO_LAYER;

    const uint64_t capacity = TILE_SET_BYTES_MAX / (uint64_t{tw} * th);
    const bool too_many = base_count + variants.size() > capacity;
    // Renumbering also starts unasked when the whole tilesets plus the variants would not fit; the
    // warning further down is given only in that case.
    const bool used_only = choice.used_only || too_many;
    std::vector<uint64_t> shown; // the tilesets' tiles the cells show plain, by place
    if (used_only) {
        for (const Stack& st : stacks)
            if (!st.empty() && is_plain(st)) shown.push_back(base[st[0].tileset] + st[0].tile);
        // Sorted and without duplicates, a tile's position in shown is its new number. If shown is
        // 3, 7, 105, place 7 becomes number 1 and its cells hold 2.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    }
    // Plain tiles take the numbers from 0 to plain_count - 1 and the variants follow on, so this
    // must match the number of plain tiles written to im.tiles.
    const uint64_t plain_count = used_only ? shown.size() : base_count;
    const uint64_t total = plain_count + variants.size();
    if (total > capacity)
        refuse(name, "needs " + std::to_string(total) + " tiles of " + size_text(tw, th) + " (" +
                         std::to_string(plain_count) + " of its tilesets and " +
                         std::to_string(variants.size()) +
                         " flipped or drawn from several layers), past the " +
                         std::to_string(capacity) + " a tile file holds" +
                         (choice.flatten ? "; without --flatten a single layer needs fewer" : ""));
    if (too_many && !choice.used_only)
        warn(name, "the " + std::to_string(base_count + variants.size()) + " tiles of " +
                       size_text(tw, th) + " do not fit a tile file (" + std::to_string(capacity) +
                       " at most); takes the " + std::to_string(total) +
                       " the map shows, renumbered");
    if (flipped_cells > 0)
        warn(name, count_text(flipped_cells, "flipped or rotated cell") + ": " +
                       count_text(flipped_variants, "extra tile") +
                       (flipped_variants == 1 ? " holds" : " hold") + " the flipped pictures");
    if (variants.size() > flipped_variants)
        warn(name, count_text(layered_cells, "cell") + " drawn from several layers (or tinted): " +
                       count_text(variants.size() - flipped_variants, "tile") +
                       (variants.size() - flipped_variants == 1 ? " of its own" : " of their own"));

    // The tile file's tiles and the cells' numbers.
    if (used_only) {
        for (uint64_t b : shown) {
            uint32_t k = im.tilesets.front();
            // Undoes the base: the last tileset whose base is not above b owns it. With bases 0
            // and 100, place 105 gives the second tileset and its tile 5.
            for (uint32_t t : im.tilesets)
                if (base[t] <= b) k = t;
            im.tiles.push_back({{k, static_cast<uint32_t>(b - base[k]), 0, NO_LAYER}});
        }
    } else {
        // Writes every tile in the order the bases were counted, so a tile's position in im.tiles
        // equals its place and needs no lookup.
        for (uint32_t k : im.tilesets)
            for (uint32_t t = 0; t < map.tilesets[k].tilecount; t++)
                im.tiles.push_back({{k, t, 0, NO_LAYER}});
    }
    im.tiles.insert(im.tiles.end(), variants.begin(), variants.end());
    for (std::size_t i = 0; i < n; i++) {
        const Stack& st = stacks[i];
        if (st.empty()) continue;
        uint64_t v = 0;
        if (is_plain(st)) {
            const uint64_t b = base[st[0].tileset] + st[0].tile;
            v = used_only ? static_cast<uint64_t>(std::lower_bound(shown.begin(), shown.end(), b) -
                                                  shown.begin())
                          : b;
        } else {
            // The lookup finds an entry for each stack that gets here, because the variant pass
            // entered every one that is neither empty nor plain.
            v = plain_count + variant_at.at(st);
        }
        im.cells.cells[i] = static_cast<uint16_t>(v + 1);
    }
    return im;
}

} // namespace tegel
