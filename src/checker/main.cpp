// The checker's entry: its options, then each file in turn.
#include "check_file.h"
#include "platform/program.h"

namespace {

// The statuses: no file with an error or a warning; one at least; a usage error or a file that
// could not be read.
constexpr int kClean = 0;
constexpr int kFlagged = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage = "usage: huebridge-check [--notes] [--] file ...\n";

bool is(const PathChar* argument, const char* option) {
    for (; *option != '\0'; ++argument, ++option) {
        if (*argument != static_cast<PathChar>(*option)) {
            return false;
        }
    }
    return *argument == 0;
}

void print_help() {
    print_text(kUsage);
    print_text("Says where a JASC-PAL palette will not convert as it appears to mean, one line per finding:\n"
               "FILE:LINE:COLUMN: error|warning|note: what happened to the colours, and what to do.\n"
               "A file with nothing to say prints nothing. It writes no file.\n"
               "\n"
               "  --notes    print notes too: what the conversion does that may not be expected\n"
               "  --help     print this help and exit\n"
               "  --version  print the version and exit\n"
               "  --         take every argument after it as a file\n"
               "\n"
               "Options may stand before, between or after the files.\n"
               "Exit status: 0 when no file has an error or a warning, 1 when one has,\n"
               "2 on a usage error or a file that cannot be read.\n");
}

// The command line's arguments after the program's name, and where "--" stands in them: the
// arguments before it that start with '-' are options, as GNU programs take them, and every
// other argument is a file.
struct CommandLine {
    int count;
    PathChar** values;
    int end_of_options;
};

CommandLine read_command_line(const Arguments& arguments) {
    CommandLine line{arguments.count, arguments.values, arguments.count};
    for (int i = 1; i < line.count; ++i) {
        if (is(line.values[i], "--")) {
            line.end_of_options = i;
            break;
        }
    }
    return line;
}

bool is_file(const CommandLine& line, int i) {
    return i > line.end_of_options || line.values[i][0] != '-';
}

// Checks every file named, once the options are known to be sound; returns the status.
int check_files(const CommandLine& line) {
    bool notes = false;
    int files = 0;
    for (int i = 1; i < line.count; ++i) {
        const PathChar* const argument = line.values[i];
        if (i == line.end_of_options) {
            continue;
        }
        if (is_file(line, i)) {
            ++files;
        } else if (is(argument, "--notes")) {
            notes = true;
        } else if (is(argument, "--help")) {
            print_help();
            return kClean;
        } else if (is(argument, "--version")) {
            print_text("huebridge-check " HUEBRIDGE_VERSION "\n");
            return kClean;
        } else {
            print_text("huebridge-check: unknown option ");
            print_path(argument);
            print_text("\n");
            print_text(kUsage);
            return kTrouble;
        }
    }
    if (files == 0) {
        print_text(kUsage);
        return kTrouble;
    }
    int status = kClean;
    for (int i = 1; i < line.count; ++i) {
        if (i == line.end_of_options || !is_file(line, i)) {
            continue;
        }
        switch (check_file(line.values[i], notes)) {
        case CheckOutcome::clean:
            break;
        case CheckOutcome::flagged:
            status = status == kTrouble ? kTrouble : kFlagged;
            break;
        case CheckOutcome::unreadable:
            status = kTrouble;
            break;
        }
    }
    return status;
}

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    int status = check_files(read_command_line(expand_arguments(argc, argv)));
    // Lines that never reached standard output are a result lost.
    if (standard_output_failed()) {
        status = kTrouble;
    }
    // Started by a drop or a double click, its window would close before its lines are read.
    if (console_closes_at_exit()) {
        print_text("Press a key to close this window.\n");
        wait_for_key();
    }
    return status;
}
