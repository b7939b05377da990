/* peak_launcher PROGRAM ARGUMENTS...: runs PROGRAM (no shell, no search of PATH) with its
   output sent to /dev/null, waits for it and prints its largest resident size in kilobytes,
   or exits with 1 when it cannot run it or it fails.

   A benchmark cannot take that size from its own child: Linux hands a new process the
   high-water mark of the one it was made from, and keeps it through exec, so a program
   started by a benchmark that holds 200 MB reports at least 200 MB. Started from this small
   process instead, a program reports its own size, plus this process's megabyte or two, as
   the floor that is measured the same way does. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 1;
    }
    return printf("%ld\n", usage.ru_maxrss) < 0;
}
