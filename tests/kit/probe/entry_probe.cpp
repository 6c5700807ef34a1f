// Line entry alone on a plain screen, so that a script can dump the screen at every key read.
// Prints what was read, with each code as a decimal number.
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/services.h"
#include "kit/window.h"

#include <cstring>

int main() {
    set_video_mode(0x13);
    read_font();
    box_fill(0, 0, 319, 199, 88);
    char line[20];
    eng_get(40, 60, line, 0, sizeof line);
    char num[12];
    for (std::size_t i = 0; i <= std::strlen(line); i++) {
        number_to_text(static_cast<uint8_t>(line[i]), num);
        con_print(num);
        con_print(" ");
    }
    end_program(0);
}
