/* Waits until a child of the given process runs the given program (other
 * children, such as a helper of the desktop bus or the player re-run for its
 * update check, do not count), then prints the wall-clock time (seconds since
 * the epoch, microseconds) at which it saw it. Polls every millisecond;
 * started right after the parent, it runs for the few hundred milliseconds of
 * the parent's start-up only. Usage:
 *   childwait PID TIMEOUT_SECONDS PROGRAM */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static int exists(const char* pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%s", pid);
    return access(path, F_OK) == 0;
}

/* True when a child of any thread of pid runs the program. */
static int childRuns(const char* pid, const char* program)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%s/task", pid);
    DIR* tasks = opendir(path);
    if (!tasks)
        return -1;
    struct dirent* t;
    int found = 0;
    while (!found && (t = readdir(tasks))) {
        if (t->d_name[0] == '.')
            continue;
        char children[96], list[4096];
        snprintf(children, sizeof children, "/proc/%s/task/%s/children", pid, t->d_name);
        FILE* f = fopen(children, "r");
        if (!f)
            continue;
        size_t n = fread(list, 1, sizeof list - 1, f);
        fclose(f);
        list[n] = 0;
        for (char* c = strtok(list, " \n"); c && !found; c = strtok(NULL, " \n")) {
            char exe[64], target[4096];
            snprintf(exe, sizeof exe, "/proc/%s/exe", c);
            ssize_t len = readlink(exe, target, sizeof target - 1);
            if (len > 0) {
                target[len] = 0;
                found = strcmp(target, program) == 0;
            }
        }
    }
    closedir(tasks);
    return found;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s PID TIMEOUT PROGRAM\n", argv[0]);
        return 2;
    }
    const char* pid = argv[1];
    const long timeoutMs = atol(argv[2]) * 1000;
    /* What /proc/PID/exe names: the program with its links resolved. */
    char program[4096];
    if (!realpath(argv[3], program)) {
        fprintf(stderr, "childwait: no program %s\n", argv[3]);
        return 2;
    }
    const struct timespec tick = {0, 1000000};
    for (long waited = 0; waited < timeoutMs; ++waited) {
        if (!exists(pid)) {
            fprintf(stderr, "childwait: process %s ended\n", pid);
            return 1;
        }
        if (childRuns(pid, program) > 0) {
            struct timeval tv;
            gettimeofday(&tv, NULL);
            printf("%ld.%06ld\n", (long)tv.tv_sec, (long)tv.tv_usec);
            return 0;
        }
        nanosleep(&tick, NULL);
    }
    fprintf(stderr, "childwait: no child of %s started %s\n", pid, program);
    return 1;
}
