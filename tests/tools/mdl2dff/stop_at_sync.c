/* Preloaded into a program under test: the program stops (SIGSTOP) at its first wait for the
 * disk (fsync, or syncfs for a batch of files), the moment an output file is written whole and
 * not yet given its name, so that a test can end it there, always at the same point. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

static void stopOnce(void) {
    static int stopped;
    if (!stopped) {
        stopped = 1;
        raise(SIGSTOP);
    }
}

int fsync(int descriptor) {
    static int (*system_fsync)(int);
    if (system_fsync == 0) {
        system_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    }
    stopOnce();
    return system_fsync(descriptor);
}

int syncfs(int descriptor) {
    static int (*system_syncfs)(int);
    if (system_syncfs == 0) {
        system_syncfs = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    }
    stopOnce();
    return system_syncfs(descriptor);
}
