// The program's entry: the argument count, then the one conversion.
#include "core/conversion_driver.h"
#include "platform/program.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    // A pattern that matches two files is two arguments, as a Linux shell makes it.
    const Arguments arguments = expand_arguments(argc, argv);
    if (arguments.count != 2) {
        return exit_status(Failure::usage, nullptr);
    }
    return exit_status(convert_file(arguments.values[1]), arguments.values[1]);
}
