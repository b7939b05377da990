/* Preloaded into a program under test: what it makes durable and what it names, in order.
 *
 *   WATCH_SYNCS_LOG=FILE   appends "sync DEV:INODE" for each fsync, "syncfs DEV" for each
 *                          syncfs (all of a file system), and "name DEV:INODE PATH" for each
 *                          file that linkat or rename gives a name, to FILE
 *   WATCH_SYNCS_FAIL=N     every syncfs and the Nth fsync fail with EIO, as on a disk that
 *                          gives up: a program that waits for a whole file system first must
 *                          then wait for each file alone to tell which one failed
 *
 * so that a test can tell that no file got its name before its bytes were on the disk, and
 * what a run does when the disk fails it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static void note(const char* what, const struct stat* info, const char* path) {
    const char* log = getenv("WATCH_SYNCS_LOG");
    if (log == NULL) {
        return;
    }
    FILE* out = fopen(log, "a");
    if (out == NULL) {
        return;
    }
    fprintf(out, "%s %llu:%llu%s%s\n", what, (unsigned long long)info->st_dev,
            (unsigned long long)info->st_ino, path ? " " : "", path ? path : "");
    fclose(out);
}

int fsync(int descriptor) {
    static int (*system_fsync)(int);
    static int calls;
    if (system_fsync == NULL) {
        system_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    }
    const char* failing = getenv("WATCH_SYNCS_FAIL");
    if (failing != NULL && ++calls == atoi(failing)) {
        errno = EIO;
        return -1;
    }
    const int result = system_fsync(descriptor);
    struct stat info;
    if (result == 0 && fstat(descriptor, &info) == 0) {
        note("sync", &info, NULL);
    }
    return result;
}

int syncfs(int descriptor) {
    static int (*system_syncfs)(int);
    if (system_syncfs == NULL) {
        system_syncfs = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    }
    if (getenv("WATCH_SYNCS_FAIL") != NULL) {
        errno = EIO;
        return -1;
    }
    const int result = system_syncfs(descriptor);
    struct stat info;
    if (result == 0 && fstat(descriptor, &info) == 0) {
        const char* log = getenv("WATCH_SYNCS_LOG");
        FILE* out = log ? fopen(log, "a") : NULL;
        if (out != NULL) {
            fprintf(out, "syncfs %llu\n", (unsigned long long)info.st_dev);
            fclose(out);
        }
    }
    return result;
}

static void named(const char* path) {
    struct stat info;
    if (lstat(path, &info) == 0) {
        note("name", &info, path);
    }
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static int (*system_linkat)(int, const char*, int, const char*, int);
    if (system_linkat == NULL) {
        system_linkat =
            (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    }
    const int result = system_linkat(fromFolder, from, toFolder, to, flags);
    if (result == 0 && toFolder == AT_FDCWD) {
        named(to);
    }
    return result;
}

int rename(const char* from, const char* to) {
    static int (*system_rename)(const char*, const char*);
    if (system_rename == NULL) {
        system_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    }
    const int result = system_rename(from, to);
    if (result == 0) {
        named(to);
    }
    return result;
}
