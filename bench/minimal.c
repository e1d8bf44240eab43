/* The floor huebridge is measured against: a static C program that opens the input, reads it
 * to its end, and writes 1052 bytes beside it, with none of the conversion. */
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

static unsigned char buffer[64 * 1024];
static unsigned char palette[1052];
static char output_path[PATH_MAX + 4];

int main(int argc, char **argv)
{
	if (argc != 2)
		return 1;
	const size_t length = strlen(argv[1]);
	if (length + 4 > sizeof output_path)
		return 1;
	const int input = open(argv[1], O_RDONLY | O_CLOEXEC);
	if (input < 0)
		return 1;
	while (read(input, buffer, sizeof buffer) > 0)
		;
	close(input);

	memcpy(output_path, argv[1], length);
	memcpy(output_path + length, ".ms", 4);
	const int output = open(output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if (output < 0)
		return 1;
	if (write(output, palette, sizeof palette) != (ssize_t)sizeof palette) {
		close(output);
		return 1;
	}
	return close(output) != 0;
}
