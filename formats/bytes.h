// Little-endian 16-bit words, the one byte order of every file of the suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

using Bytes = std::vector<uint8_t>;

// The word at byte `at` of the size bytes at data. A byte past the end reads as 0, so a file
// that stops inside a word gives its low byte alone.
uint16_t get_word(const uint8_t* data, std::size_t size, std::size_t at);

// The same word as a signed value.
int16_t get_signed_word(const uint8_t* data, std::size_t size, std::size_t at);

// Appends w, low byte first.
void put_word(Bytes& out, uint16_t w);

// Writes w over at[0] (low byte) and at[1].
void set_word(uint8_t* at, uint16_t w);

} // namespace formats
