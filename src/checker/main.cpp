// The checker's entry: its options, then each file in turn.
#include "check_file.h"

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
               "Exit status: 0 when no file has an error or a warning, 1 when one has,\n"
               "2 on a usage error or a file that cannot be read.\n");
}

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    bool notes = false;
    int first_file = 1;
    for (; first_file < argc && argv[first_file][0] == '-'; ++first_file) {
        const PathChar* const option = argv[first_file];
        if (is(option, "--")) {
            ++first_file;
            break;
        }
        if (is(option, "--notes")) {
            notes = true;
        } else if (is(option, "--help")) {
            print_help();
            return kClean;
        } else if (is(option, "--version")) {
            print_text("huebridge-check " HUEBRIDGE_VERSION "\n");
            return kClean;
        } else {
            print_text("huebridge-check: unknown option ");
            print_path(option);
            print_text("\n");
            print_text(kUsage);
            return kTrouble;
        }
    }
    if (first_file == argc) {
        print_text(kUsage);
        return kTrouble;
    }
    int status = kClean;
    for (int i = first_file; i < argc; ++i) {
        switch (check_file(argv[i], notes)) {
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
    // Lines that never reached standard output are a result lost.
    return standard_output_failed() ? kTrouble : status;
}
