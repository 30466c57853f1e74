/* Kills a process a given time after a file first changes, to land a kill inside a save rather
   than before or after it: kill_on_change <file> <pid> <delay in microseconds> <limit in seconds>.
   Prints "ready" once it watches the file. Exit status 0 when it sent the kill, 1 on bad
   arguments or a failed watch, 2 when the file did not change within the limit. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

static void on_signal(int signal) { (void)signal; }

int main(int argc, char** argv) {
    if (argc != 5) return 1;
    const pid_t pid = (pid_t)atol(argv[2]);
    const long delay_us = atol(argv[3]);
    const int fd = inotify_init();
    /* Reserving room or writing both count as a change. */
    if (fd < 0 || inotify_add_watch(fd, argv[1], IN_MODIFY) < 0) return 1;
    /* The alarm only interrupts the wait below, which then reports that nothing changed. */
    struct sigaction on_alarm;
    memset(&on_alarm, 0, sizeof on_alarm);
    on_alarm.sa_handler = on_signal;
    sigaction(SIGALRM, &on_alarm, NULL);
    alarm((unsigned)atoi(argv[4]));
    puts("ready");
    fflush(stdout);
    struct inotify_event event;
    if (read(fd, &event, sizeof event) <= 0) return 2;
    const struct timespec wait = {delay_us / 1000000, (delay_us % 1000000) * 1000};
    nanosleep(&wait, NULL);
    kill(pid, SIGKILL);
    return 0;
}
