/* Runs each PROGRAM with FILE as its one argument, in turn, ROUNDS times over, so that all of
 * them meet the same state of the machine, and prints for each one line:
 *     PROGRAM median_microseconds mean_microseconds peak_resident_kib
 * Standard output of the programs goes to /dev/null. The timed runs are spawned without
 * copying this process; the peak resident memory comes from one more, traced run. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { max_programs = 8 };

extern char **environ;

static double now_us(void)
{
	struct timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int compare(const void *a, const void *b)
{
	const double x = *(const double *)a, y = *(const double *)b;
	return (x > y) - (x < y);
}

/* Runs one program to its end; its wall time in microseconds, or -1 if it did not exit 0. */
static double run(const char *program, const char *file, const posix_spawn_file_actions_t *actions)
{
	char *argv[] = { (char *)program, (char *)file, NULL };
	const double start = now_us();
	pid_t pid;
	if (posix_spawnp(&pid, program, actions, NULL, argv, environ) != 0)
		return -1;
	int status;
	if (waitpid(pid, &status, 0) != pid)
		return -1;
	const double elapsed = now_us() - start;
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

/* The peak resident memory of one run in KiB, or -1 if it did not exit 0. It is read from the
 * kernel (VmHWM) as the program exits, so that nothing of this process is counted in it. */
static long peak_resident(const char *program, const char *file)
{
	const pid_t pid = fork();
	if (pid < 0)
		return -1;
	if (pid == 0) {
		const int null = open("/dev/null", O_WRONLY);
		if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0)
			_exit(127);
		execlp(program, program, file, (char *)NULL);
		_exit(127);
	}
	long peak_kib = -1;
	int status = -1; /* not an exit, until one is seen */
	/* The first stop is at the exec, the second as the program exits. */
	if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) ||
	    ptrace(PTRACE_SETOPTIONS, pid, NULL, (void *)PTRACE_O_TRACEEXIT) != 0 ||
	    ptrace(PTRACE_CONT, pid, NULL, NULL) != 0)
		goto finish;
	while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
		if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
			char path[64], line[256];
			snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
			FILE *f = fopen(path, "r");
			while (f != NULL && fgets(line, sizeof line, f) != NULL)
				if (sscanf(line, "VmHWM: %ld kB", &peak_kib) == 1)
					break;
			if (f != NULL)
				fclose(f);
		}
		const int signal = status >> 8 == SIGTRAP || (status >> 16) != 0 ? 0 : WSTOPSIG(status);
		if (ptrace(PTRACE_CONT, pid, NULL, (void *)(long)signal) != 0)
			break;
	}
finish:
	if (!WIFEXITED(status)) {
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		return -1;
	}
	return WEXITSTATUS(status) == 0 ? peak_kib : -1;
}

int main(int argc, char **argv)
{
	if (argc < 4 || argc - 3 > max_programs) {
		fprintf(stderr, "usage: alternate ROUNDS FILE PROGRAM...\n");
		return 2;
	}
	const long rounds = strtol(argv[1], NULL, 10);
	const char *file = argv[2];
	const int programs = argc - 3;
	if (rounds < 1) {
		fprintf(stderr, "alternate: ROUNDS must be at least 1\n");
		return 2;
	}

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

	double *times = calloc((size_t)(rounds * programs), sizeof *times);
	if (times == NULL)
		return 2;
	for (long round = 0; round < rounds; ++round) {
		for (int i = 0; i < programs; ++i) {
			/* Every other round starts with another program, so none always runs first. */
			const int p = (int)((i + round) % programs);
			const double t = run(argv[3 + p], file, &actions);
			if (t < 0) {
				fprintf(stderr, "alternate: %s %s failed\n", argv[3 + p], file);
				return 1;
			}
			times[p * rounds + round] = t;
		}
	}
	for (int p = 0; p < programs; ++p) {
		const long peak_kib = peak_resident(argv[3 + p], file);
		if (peak_kib < 0) {
			fprintf(stderr, "alternate: %s %s failed\n", argv[3 + p], file);
			return 1;
		}
		double *own = times + p * rounds, sum = 0;
		for (long i = 0; i < rounds; ++i)
			sum += own[i];
		qsort(own, (size_t)rounds, sizeof *own, compare);
		printf("%s %.1f %.1f %ld\n", argv[3 + p], own[rounds / 2], sum / (double)rounds, peak_kib);
	}
	free(times);
	return 0;
}
