// The undo history: steps of records, the oldest dropped when the cap is reached.
#include "kit/history.h"

#include "kit/grplib.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// What one part held before a step (or, on the redo side, before its undo).
struct Record {
    int part = 0;
    bool whole = true;      // bytes is the whole part; else the span at offset
    std::size_t offset = 0; // span records: where the span starts
    std::size_t size = 0;   // span records: the part's size
    uint64_t expect = 0;    // span records: hash of the part as the span applies to
    HistoryBytes bytes;
};

using Step = std::vector<Record>;

// Bookkeeping counted against the cap besides the bytes themselves.
constexpr std::size_t RECORD_COST = sizeof(Record) + 16;
constexpr std::size_t STEP_COST = sizeof(Step) + 16;

const HistoryPart* parts = nullptr;
int part_count = 0;
void (*redraw_state)() = nullptr;
void (*save_command)() = nullptr;

std::deque<Step> undo_steps, redo_steps; // nearest at the back
std::size_t total = 0;

uint32_t open_mask = 0;
std::vector<HistoryBytes> before;

uint64_t hash_of(const HistoryBytes& b) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
    return h ^ b.size();
}

std::size_t cost(const Step& s) {
    std::size_t n = STEP_COST;
    for (const Record& r : s) n += RECORD_COST + r.bytes.size();
    return n;
}

// Drops the oldest undo steps (then the farthest redo steps) until the history fits.
void trim() {
    while (total > HISTORY_CAP && undo_steps.size() + redo_steps.size() > 1) {
        std::deque<Step>& from = undo_steps.size() > 0 ? undo_steps : redo_steps;
        total -= cost(from.front());
        from.pop_front();
    }
}

void push(std::deque<Step>& to, Step&& s) {
    total += cost(s);
    to.push_back(std::move(s));
    trim();
}

// A record of what `was` held, given that the part holds `now` afterwards.
Record record_of(int k, HistoryBytes&& was, const HistoryBytes& now) {
    Record r;
    r.part = k;
    if (parts[k].drifts || was.size() != now.size()) {
        r.bytes = std::move(was);
        return r;
    }
    const auto first = std::mismatch(was.begin(), was.end(), now.begin()).first - was.begin();
    const auto last = was.rend() - std::mismatch(was.rbegin(), was.rend(), now.rbegin()).first;
    r.whole = false;
    r.offset = static_cast<std::size_t>(first);
    r.size = was.size();
    r.expect = hash_of(now);
    r.bytes.assign(was.begin() + first, was.begin() + last);
    return r;
}

// Applies a step taken from one side and pushes its counterpart onto the other.
bool apply(std::deque<Step>& from, std::deque<Step>& to) {
    history_end();
    if (from.empty()) return false;
    Step s = std::move(from.back());
    total -= cost(s);
    from.pop_back();

    std::vector<HistoryBytes> now(s.size());
    for (std::size_t i = 0; i < s.size(); i++) {
        parts[s[i].part].save(now[i]);
        const Record& r = s[i];
        // A span fits only the state it was taken against; anything else means the history
        // no longer matches the state, and it is dropped rather than misapplied.
        if (!r.whole && (now[i].size() != r.size || hash_of(now[i]) != r.expect)) {
            history_clear();
            return false;
        }
    }
    Step back;
    for (std::size_t i = 0; i < s.size(); i++) {
        Record& r = s[i];
        HistoryBytes next;
        if (r.whole) {
            next = std::move(r.bytes);
        } else {
            next = now[i];
            std::copy(r.bytes.begin(), r.bytes.end(), next.begin() + static_cast<long>(r.offset));
        }
        parts[r.part].load(next);
        back.push_back(record_of(r.part, std::move(now[i]), next));
    }
    push(to, std::move(back));
    if (redraw_state) redraw_state();
    return true;
}

} // namespace

void history_setup(const HistoryPart* p, int count, void (*redraw)()) {
    parts = p;
    part_count = std::min(count, 32);
    redraw_state = redraw;
    before.assign(static_cast<std::size_t>(part_count), {});
    history_clear();
}

void history_begin(uint32_t mask) {
    for (int k = 0; k < part_count; k++) {
        const uint32_t bit = 1u << k;
        if ((mask & bit) && !(open_mask & bit)) {
            parts[k].save(before[static_cast<std::size_t>(k)]);
            open_mask |= bit;
        }
    }
}

void history_end() {
    if (open_mask == 0) return;
    Step s;
    for (int k = 0; k < part_count; k++) {
        if (!(open_mask & (1u << k))) continue;
        HistoryBytes now;
        parts[k].save(now);
        HistoryBytes& was = before[static_cast<std::size_t>(k)];
        if (now != was) s.push_back(record_of(k, std::move(was), now));
        was = HistoryBytes();
    }
    const uint32_t mask = open_mask;
    open_mask = 0;
    if (s.empty()) return;
    for (int k = 0; k < part_count; k++) {
        const bool recorded =
            std::any_of(s.begin(), s.end(), [k](const Record& r) { return r.part == k; });
        if ((mask & (1u << k)) && parts[k].with_every_step && !recorded) {
            HistoryBytes now;
            parts[k].save(now);
            s.push_back(record_of(k, std::move(now), {}));
        }
    }
    total -= [] {
        std::size_t n = 0;
        for (const Step& r : redo_steps) n += cost(r);
        return n;
    }();
    redo_steps.clear();
    push(undo_steps, std::move(s));
}

bool history_undo() {
    return apply(undo_steps, redo_steps);
}

bool history_redo() {
    return apply(redo_steps, undo_steps);
}

void history_clear() {
    undo_steps.clear();
    redo_steps.clear();
    total = 0;
    open_mask = 0;
    for (HistoryBytes& b : before) b = HistoryBytes();
}

std::size_t history_bytes() {
    return total;
}

std::size_t history_undo_steps() {
    return undo_steps.size();
}

std::size_t history_redo_steps() {
    return redo_steps.size();
}

void history_command() {
    switch (pc_command()) {
    case PcCommand::Undo:
        history_undo();
        break;
    case PcCommand::Redo:
        history_redo();
        break;
    case PcCommand::Save:
        if (save_command) save_command();
        break;
    case PcCommand::None:
        break;
    }
}

void history_set_save(void (*save)()) {
    save_command = save;
}

void history_save_palette(HistoryBytes& out) {
    out.assign(pc_dac(), pc_dac() + 768);
}

void history_load_palette(const HistoryBytes& in) {
    uint8_t pal[768] = {};
    std::memcpy(pal, in.data(), std::min<std::size_t>(in.size(), 768));
    set_palette(pal);
}

void history_put(HistoryBytes& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void history_get(const HistoryBytes& in, std::size_t& at, void* data, std::size_t size) {
    auto* p = static_cast<uint8_t*>(data);
    const std::size_t n = at < in.size() ? std::min(size, in.size() - at) : 0;
    if (n > 0) std::memcpy(p, in.data() + at, n);
    if (n < size) std::memset(p + n, 0, size - n);
    at += size;
}
