// VELKOR, the walk test: start-up, title screen, main loop, information panel and closing.
#pragma once

#include <cstdint>

namespace velkor {

// Each loader returns false when its fixed file cannot be opened.
bool load_pale();
bool load_tile();
bool load_map();

void init_screen();
void information(int16_t cn);
void endding();

// Start-up up to the title screen. False, with the keyboard handler removed again, when a
// fixed data file cannot be opened (or the off-screen page cannot be obtained).
bool start_up();
// One frame of the main loop; k is the hero's walking frame.
void frame(int16_t& k);

int main_program(int argc, char** argv);

} // namespace velkor
