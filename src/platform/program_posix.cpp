#include "program.h"

Arguments expand_arguments(int argc, PathChar** argv) {
    return {argc, argv};
}

// A terminal stays when a program ends.
bool console_closes_at_exit() {
    return false;
}

void wait_for_key() {}
