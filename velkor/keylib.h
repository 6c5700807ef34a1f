// KEYLIB: a key-down table by scan code, fed by our own keyboard interrupt handler while the
// walk test runs. The handler is the only writer; the main loop polls.
#pragma once

#include "platform/pc.h"

#include <cstdint>

namespace velkor {

constexpr int KEY_CODES = 128;

extern uint8_t scan[KEY_CODES]; // 1 while the key is held down
extern uint8_t asci[KEY_CODES]; // 1 once the key went down since installation
extern uint8_t press_key;       // the key that most recently went down
extern KeyIsr old_func;         // the handler we replaced; only put back, never called

void setting_interrupt();
void keyboard();
void restore_interrupt();

} // namespace velkor
