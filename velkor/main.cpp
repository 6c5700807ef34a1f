/*
 * Names the program to the platform, then hands control to velkor::main_program.
 */
#include "platform/pc.h"
#include "velkor/velkor.h"

int main(int argc, char** argv) {
    pc_set_program_name("VELKOR");
    return velkor::main_program(argc, argv);
}
