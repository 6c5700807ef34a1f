// KEYLIB: a key-down table by scan code, fed by our own keyboard interrupt handler while the
// walk test runs. The handler is the only writer; the main loop polls.
#pragma once

#include "velkor/velkor.h"

namespace velkor {

void setting_interrupt();
void keyboard();
void restore_interrupt();

} // namespace velkor
