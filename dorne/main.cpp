#include "dorne/dorne.h"

int main(int argc, char** argv) {
    return dorne::main_program(argc, argv);
}
