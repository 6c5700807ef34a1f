/*
 * Names the program to the platform layer, then hands control to the editor.
 */
#include "kavel/kavel.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    pc_set_program_name("KAVEL");
    return kavel::main_program(argc, argv);
}
