/* Waits until a child of the given process has replaced its program (exec'd:
 * its command name differs from the parent's), then prints the wall-clock
 * time (seconds since the epoch, microseconds) at which it saw it. Polls
 * every millisecond; started right after the parent, it runs for the few
 * hundred milliseconds of the parent's start-up only. Usage:
 *   childwait PID TIMEOUT_SECONDS */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

static int readComm(const char* pid, char* out, size_t size)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%s/comm", pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 0;
    int ok = fgets(out, (int)size, f) != NULL;
    fclose(f);
    return ok;
}

/* True when a child of any thread of pid runs a program other than pid's. */
static int childExeced(const char* pid, const char* parentComm)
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
            char comm[64];
            if (readComm(c, comm, sizeof comm) && strcmp(comm, parentComm) != 0)
                found = 1;
        }
    }
    closedir(tasks);
    return found;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s PID TIMEOUT\n", argv[0]);
        return 2;
    }
    const char* pid = argv[1];
    const long timeoutMs = atol(argv[2]) * 1000;
    const struct timespec tick = {0, 1000000};
    char parentComm[64] = "";
    for (long waited = 0; waited < timeoutMs; ++waited) {
        /* The parent's name is read each time: it is the shell's until the
         * parent itself has exec'd. */
        if (!readComm(pid, parentComm, sizeof parentComm)) {
            fprintf(stderr, "childwait: process %s ended\n", pid);
            return 1;
        }
        int r = childExeced(pid, parentComm);
        if (r > 0) {
            struct timeval tv;
            gettimeofday(&tv, NULL);
            printf("%ld.%06ld\n", (long)tv.tv_sec, (long)tv.tv_usec);
            return 0;
        }
        nanosleep(&tick, NULL);
    }
    fprintf(stderr, "childwait: no child of %s started a program\n", pid);
    return 1;
}
