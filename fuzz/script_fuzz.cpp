// The headless script over any text: the parser either refuses it with "LINE: message" or
// gives commands within their limits, and a script it takes runs against a small program
// (mouse polls, key tests and reads, waits, a keyboard handler, the speaker, drawing) to its
// end without a crash or a hang.
#include "fuzz/headless_run.h"
#include "platform/headless/script.h"
#include "platform/pc.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bounds the input, not the backend: a script may ask for that much, but a run must be short.
constexpr int64_t PASSES_PER_RUN = 20000;

void on_byte() {
    const uint8_t b = pc_inp(0x60);
    pc_vram[b] ^= 1;
    pc_outp(0x20, 0x20);
}

// Something of everything an editor or the walk test does between its platform calls.
void tiny_program() {
    MouseRegs r;
    r.ax = 0;
    pc_int33(r);
    r = {};
    r.ax = 1;
    pc_int33(r);
    pc_set_video_mode(0x13);
    for (;;) {
        r = {};
        r.ax = 3;
        pc_int33(r);
        pc_vram[(r.dx % 200) * 320 + (r.cx >> 1) % 320] = static_cast<uint8_t>(r.bx + 1);
        if (!pc_kbhit()) continue;
        const uint8_t c = pc_getch();
        switch (c) {
        case 0:
            pc_sound(static_cast<uint16_t>(100 * pc_getch()));
            break;
        case 27:
            return;
        case 'h':
            pc_setvect9(pc_getvect9() == on_byte ? nullptr : on_byte);
            for (int i = 0; i < 3; i++) pc_delay(14); // frame waits of the walk test
            break;
        case 'g':
            (void)pc_getch(); // a blocking read in the middle of the script
            break;
        case 'p':
            pc_outp(0x3C8, static_cast<uint8_t>(r.cx));
            for (int i = 0; i < 3; i++) pc_outp(0x3C9, static_cast<uint8_t>(r.dx));
            break;
        default:
            pc_delay(c);
            pc_nosound();
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> cmds;
    std::string error;
    if (!parse_script(text, cmds, error)) {
        const auto colon = error.find(": ");
        if (colon == std::string::npos || colon == 0 ||
            error.find_first_not_of("0123456789") != colon)
            std::abort(); // a refusal names its line
        return 0;
    }
    int64_t passes = 0;
    for (const ScriptCommand& c : cmds) {
        if ((c.kind == ScriptCommand::Passes || c.kind == ScriptCommand::Wait) &&
            (c.a < 0 || (c.kind == ScriptCommand::Wait && c.a > SCRIPT_WAIT_MAX)))
            std::abort(); // the parser lets through only counts within their limits
        if (c.kind == ScriptCommand::Passes || c.kind == ScriptCommand::Wait) passes += c.a;
        if (passes > PASSES_PER_RUN) return 0;
        // Files go into the scratch folder only.
        if ((c.kind == ScriptCommand::Dump || c.kind == ScriptCommand::Shot ||
             c.kind == ScriptCommand::Palette || c.kind == ScriptCommand::Copy ||
             c.kind == ScriptCommand::Write || c.kind == ScriptCommand::Cut ||
             c.kind == ScriptCommand::Remove) &&
            (c.text.find('/') != std::string::npos || c.to.find('/') != std::string::npos))
            return 0;
    }
    fuzz_scratch_folder();
    const int status = run_headless(text, tiny_program);
    // The program returned, the script ran out, or a dump could not be written.
    if (status != 0 && status != 86 && status != 2) std::abort();
    return 0;
}
