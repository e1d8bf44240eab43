// The program's entry: the argument count, then the one conversion.
#include "core/conversion_driver.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    if (argc != 2) {
        return exit_status(Failure::usage, nullptr);
    }
    return exit_status(convert_file(argv[1]), argv[1]);
}
