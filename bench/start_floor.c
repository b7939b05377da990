/* The start of a process that does nothing but say its name: the floor of the start-up
   benchmark, in C, linked only with the C library. */
#include <stdio.h>

int main(void) {
    return puts("start_floor") == EOF;
}
