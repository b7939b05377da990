/* Preloaded into a program under test: the program stops (SIGSTOP) at its first fsync, the
 * moment an output file is written whole and not yet given its name, so that a test can end
 * it there, always at the same point. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>

int fsync(int descriptor) {
    static int (*system_fsync)(int);
    static int stopped;
    if (system_fsync == 0) {
        system_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    }
    if (!stopped) {
        stopped = 1;
        raise(SIGSTOP);
    }
    return system_fsync(descriptor);
}
