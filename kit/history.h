// Undo and redo for the editors. The edited state is a few parts, each read and put back as
// bytes; a step records, for the parts it changed, what they held before. Undo puts that back
// and keeps what it replaced for redo.
//
// The history holds at most HISTORY_CAP bytes (records and their bookkeeping); the oldest steps
// go first. No step of the editors takes more than HISTORY_STEP_MAX bytes, so at least 100 steps
// always fit; usual steps (a stroke, a stored block) take from a few bytes to a few kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using HistoryBytes = std::vector<uint8_t>;

constexpr std::size_t HISTORY_CAP = std::size_t{24} << 20;
// Both KAVEL stores, its picture and palette with their sizes, and the bookkeeping.
constexpr std::size_t HISTORY_STEP_MAX = 2 * 65535 + 64000 + 768 + 1024;
static_assert(HISTORY_CAP >= 100 * HISTORY_STEP_MAX);

struct HistoryPart {
    void (*save)(HistoryBytes& out);      // the part as bytes
    void (*load)(const HistoryBytes& in); // puts bytes that save gave back into the state
    // True for a part that also changes outside steps (a block that moves, a cycling palette):
    // it is recorded whole. Other parts record only the span of bytes that changed.
    bool drifts;
    // True for a part that goes with every step it was opened for, changed or not (what the
    // screen showed, for the redraw after undo and redo).
    bool with_every_step = false;
};

// The parts (at most 32; bit k of a mask is part k) and the redraw that follows an undo or a
// redo. Clears the history.
void history_setup(const HistoryPart* parts, int count, void (*redraw)());

// Opens a step before the parts of mask change, or widens the open step to them.
void history_begin(uint32_t mask);
// Closes the open step; it is kept when one of its parts changed. A new step drops what could
// be redone.
void history_end();
// Closes the open step, then goes one step back or on and redraws. False when there was
// nothing to undo or redo.
bool history_undo();
bool history_redo();

// Acts on a waiting undo or redo (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z), or a save (Ctrl+S) through
// the function set by history_set_save. Once a pass of the loop.
void history_command();
void history_set_save(void (*save)());

void history_clear();
std::size_t history_bytes();
std::size_t history_undo_steps();
std::size_t history_redo_steps();

constexpr uint32_t HISTORY_ALL = 0xFFFFFFFFu;

// Helpers for the parts: raw bytes of plain values appended to out, and read back from in at
// `at` (which moves on; what lies past the end reads as 0).
void history_put(HistoryBytes& out, const void* data, std::size_t size);
void history_get(const HistoryBytes& in, std::size_t& at, void* data, std::size_t size);

template <typename T> void history_put_value(HistoryBytes& out, const T& v) {
    history_put(out, &v, sizeof v);
}
template <typename T> void history_get_value(const HistoryBytes& in, std::size_t& at, T& v) {
    history_get(in, at, &v, sizeof v);
}

// The display palette as a part: the 768 values as programmed.
void history_save_palette(HistoryBytes& out);
void history_load_palette(const HistoryBytes& in);
