#include "kavel/kavel.h"

int main(int argc, char** argv) {
    return kavel::main_program(argc, argv);
}
