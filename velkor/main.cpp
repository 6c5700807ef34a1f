#include "velkor/velkor.h"

int main(int argc, char** argv) {
    return velkor::main_program(argc, argv);
}
