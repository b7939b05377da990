/* Preloaded into a program under test, so that a test can end it by a signal at a point of
 * its writing that it knows, always the same:
 *
 *   STOP_WRITING_AT=sync      the program stops (SIGSTOP) at its first wait for the disk
 *                             (fsync, or syncfs for a batch of files): its files are written
 *                             whole and not yet named (the default)
 *   STOP_WRITING_AT=name:N    it stops right after the Nth call that made a hidden name
 *                             (".NAME.XXXXXX": open with O_CREAT and O_EXCL, or linkat),
 *                             inside that call, before the program knows it returned
 *   STOP_WRITING_UNNAMED=no   the system makes no file without a name (open with O_TMPFILE
 *                             fails with EOPNOTSUPP), as many file systems make none: every
 *                             temporary file has a name, which only the program can remove
 *
 * The test sends the signal while the program is stopped, then SIGCONT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void stopOnce(void) {
    static int stopped;
    if (!stopped) {
        stopped = 1;
        raise(SIGSTOP);
    }
}

static int stopsAtSync(void) {
    const char* at = getenv("STOP_WRITING_AT");
    return at == NULL || strcmp(at, "sync") == 0;
}

/* A hidden name was made: the program stops at the Nth. */
static void madeName(const char* path) {
    const char* at = getenv("STOP_WRITING_AT");
    if (at == NULL || strncmp(at, "name:", 5) != 0) {
        return;
    }
    const char* slash = strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    static int made;
    if (name[0] == '.' && strchr(name + 1, '.') != NULL && ++made == atoi(at + 5)) {
        stopOnce();
    }
}

static int refusesUnnamed(int flags) {
    const char* unnamed = getenv("STOP_WRITING_UNNAMED");
    return (flags & O_TMPFILE) == O_TMPFILE && unnamed != NULL && strcmp(unnamed, "no") == 0;
}

/* open and open64 are one call on 64-bit Linux, under two names. */
static int openAs(const char* symbol, const char* path, int flags, mode_t mode) {
    int (*system_open)(const char*, int, ...) =
        (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, symbol);
    if (refusesUnnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int descriptor = system_open(path, flags, mode);
    if (descriptor >= 0 && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        madeName(path);
    }
    return descriptor;
}

static mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t)
                                                                      : 0;
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAs("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAs("open64", path, flags, mode);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static int (*system_linkat)(int, const char*, int, const char*, int);
    if (system_linkat == NULL) {
        system_linkat =
            (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    }
    const int result = system_linkat(fromFolder, from, toFolder, to, flags);
    if (result == 0) {
        madeName(to);
    }
    return result;
}

int fsync(int descriptor) {
    static int (*system_fsync)(int);
    if (system_fsync == 0) {
        system_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    }
    if (stopsAtSync()) {
        stopOnce();
    }
    return system_fsync(descriptor);
}

int syncfs(int descriptor) {
    static int (*system_syncfs)(int);
    if (system_syncfs == 0) {
        system_syncfs = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    }
    if (stopsAtSync()) {
        stopOnce();
    }
    return system_syncfs(descriptor);
}
