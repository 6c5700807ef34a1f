/*
 * Names the program first, then returns the editor's result as exit status.
 */
#include "dorne/dorne.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    pc_set_program_name("DORNE");
    return dorne::main_program(argc, argv);
}
