// The hero's sprite patterns, one picture a file, and the collision test between sprite slots.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkor {

// Loads pattern num from the file name, whose total size is size bytes (header included).
void set_pattern(int16_t num, const char* name, int16_t size);
// The same from the file's bytes (n of them; fewer than size leave the rest 0).
void set_pattern_bytes(int16_t num, const uint8_t* data, std::size_t n, int16_t size);
// The twelve hero patterns of the walk test, HERO01.IMG to HERO12.IMG.
void load_heroes();
// The first slot 1..num whose box overlaps the hero's (slot 0), or 0.
int16_t check(int16_t num);

} // namespace velkor
