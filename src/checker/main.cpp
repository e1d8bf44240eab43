// The checker's entry: its options, then each file in turn.
#include "check_file.h"
#include "platform/program.h"

namespace {

// The statuses: no file with an error or a warning left (none, or each fixed); one at least; a
// usage error, a file that could not be read or a fix that could not be written.
constexpr int kClean = 0;
constexpr int kFlagged = 1;
constexpr int kTrouble = 2;

constexpr const char* kUsage =
    "usage: huebridge-check [--notes] [--format=format] [--convert] [--fix [--force] | --diff] [--table-bits=6|8] "
    "[--] file ...\n";

// Whether `argument` starts with `option`; `rest` is then what follows it.
bool starts(const PathChar* argument, const char* option, const PathChar*& rest) {
    for (; *option != '\0'; ++argument, ++option) {
        if (*argument != static_cast<PathChar>(*option)) {
            return false;
        }
    }
    rest = argument;
    return true;
}

bool is(const PathChar* argument, const char* option) {
    const PathChar* rest = nullptr;
    return starts(argument, option, rest) && *rest == 0;
}

// "/?" asks a Windows program for its help; elsewhere it is a path like any other.
bool is_windows_help(const PathChar* argument) {
#if defined(_WIN32)
    return is(argument, "/?");
#else
    (void)argument;
    return false;
#endif
}

void print_help() {
    print_text(kUsage);
    print_text("Says where a JASC-PAL palette will not convert as it appears to mean, one line per finding:\n"
               "FILE:LINE:COLUMN: error|warning|note: what happened to the colours, and what to do.\n"
               "A file with nothing to say prints nothing. It writes no file unless told to\n"
               "fix or convert (--fix, --convert).\n"
               "\n"
               "  --notes    print notes too: what the conversion does that may not be expected\n"
               "  --format=FORMAT, --format FORMAT\n"
               "             print the findings as text (the lines above, the default), github\n"
               "             (workflow annotations), json (JSON Lines, one object a finding) or\n"
               "             sarif (SARIF 2.1.0, for code scanning)\n"
               "  --fix      where the colours a file means are certain, write them as a JASC-PAL\n"
               "             palette beside it, NAME.fixed.pal; the file itself is never changed\n"
               "  --force    with --fix, write over a NAME.fixed.pal that holds something else\n"
               "  --convert  write FILE.ms, as huebridge writes it, for each file that converts as it\n"
               "             means, and none for the rest; with --fix, each fix's NAME.fixed.pal.ms too\n"
               "  --diff     print what --fix would write, as a unified diff, and write nothing\n"
               "  --table-bits=6, --table-bits=8\n"
               "             read a colour table whose every value is at most 63 as 6-bit VGA\n"
               "             values, scaled to 8 bits, or as the 8-bit values it holds\n"
               "  --help     print this help and exit\n"
               "  --version  print the version and exit\n"
               "  --         take every argument after it as a file\n"
               "\n"
               "Options may stand before, between or after the files.\n"
               "Exit status: 0 when no file has an error or a warning, or each was fixed;\n"
               "1 when one has and no fix, or --diff shows one; 2 on a usage error, a file\n"
               "that cannot be opened or read, or a fix that cannot be written.\n");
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

// Whether the argument, one before "--", is the value of the option before it, as FORMAT is in
// "--format FORMAT".
bool is_value(const CommandLine& line, int i) {
    return i > 1 && is(line.values[i - 1], "--format") && !is_value(line, i - 1);
}

bool is_file(const CommandLine& line, int i) {
    return i > line.end_of_options ||
        (line.values[i][0] != '-' && !is_windows_help(line.values[i]) && !is_value(line, i));
}

// Whether "/?" stands among the options as typed.
bool asks_windows_help(const CommandLine& line) {
#if defined(_WIN32)
    for (int i = 1; i < line.end_of_options; ++i) {
        if (is_windows_help(line.values[i]) && !is_value(line, i)) {
            return true;
        }
    }
#else
    (void)line;
#endif
    return false;
}

// "huebridge-check: " and what is wrong, then the usage line.
void usage_error(const char* what) {
    print_text("huebridge-check: ");
    print_text(what);
    print_text("\n");
    print_text(kUsage);
}

// What the options ask for, as they are read.
struct Asked {
    bool fix = false;
    bool diff = false;
    int files = 0;
    // An option that is the whole run: --help or --version.
    bool done = false;
};

// Reads the format of --format at `i`, `written` after its "=" or the next argument; false,
// having said why, where there is none or it is none of the formats.
bool read_format(const CommandLine& line, int i, const PathChar* written, CheckOptions& options) {
    if (written == nullptr) {
        if (i + 1 >= line.end_of_options) {
            usage_error("--format needs a format: text, github, json or sarif");
            return false;
        }
        written = line.values[i + 1];
    }
    if (!format_named(written, options.format)) {
        print_text("huebridge-check: unknown format ");
        print_path(written);
        print_text("; the formats are text, github, json and sarif\n");
        print_text(kUsage);
        return false;
    }
    return true;
}

// Whether the options asked for can go together; false, having said why, where they cannot.
bool go_together(const CheckOptions& options, const Asked& asked) {
    if (asked.fix && asked.diff) {
        usage_error("--diff writes nothing, so it cannot go with --fix");
        return false;
    }
    if (options.convert && asked.diff) {
        usage_error("--diff writes nothing, so it cannot go with --convert");
        return false;
    }
    if (options.force && !asked.fix) {
        usage_error("--force goes with --fix");
        return false;
    }
    if (asked.diff && options.format != ReportFormat::text) {
        usage_error("--diff prints a diff, so it goes with no format but text");
        return false;
    }
    return true;
}

// Takes `argument` where it is an option that only sets what is asked; false for any other.
bool set_option(const PathChar* argument, CheckOptions& options, Asked& asked) {
    if (is(argument, "--notes")) {
        options.notes = true;
    } else if (is(argument, "--fix")) {
        asked.fix = true;
    } else if (is(argument, "--convert")) {
        options.convert = true;
    } else if (is(argument, "--diff")) {
        asked.diff = true;
    } else if (is(argument, "--force")) {
        options.force = true;
    } else if (is(argument, "--table-bits=6")) {
        options.choices.table_bits = TableBits::six;
    } else if (is(argument, "--table-bits=8")) {
        options.choices.table_bits = TableBits::eight;
    } else {
        return false;
    }
    return true;
}

// Reads the options into `options`; false, having said why, where they are not sound.
bool read_options(const CommandLine& line, CheckOptions& options, Asked& asked) {
    for (int i = 1; i < line.count; ++i) {
        const PathChar* const argument = line.values[i];
        if (i == line.end_of_options) {
            continue;
        }
        const PathChar* format = nullptr;
        if (is_file(line, i)) {
            ++asked.files;
        } else if (is_value(line, i) || set_option(argument, options, asked)) {
            continue;
        } else if (is(argument, "--format") || starts(argument, "--format=", format)) {
            if (!read_format(line, i, format, options)) {
                return false;
            }
        } else if (is(argument, "--help") || is_windows_help(argument)) {
            print_help();
            asked.done = true;
            return true;
        } else if (is(argument, "--version")) {
            print_text("huebridge-check " HUEBRIDGE_VERSION "\n");
            asked.done = true;
            return true;
        } else {
            print_text("huebridge-check: unknown option ");
            print_path(argument);
            print_text("\n");
            print_text(kUsage);
            return false;
        }
    }
    if (!go_together(options, asked)) {
        return false;
    }
    options.fix = asked.fix ? FixMode::fix : asked.diff ? FixMode::diff : FixMode::none;
    return true;
}

// Checks every file named, once the options are known to be sound; returns the status.
int check_files(const CommandLine& line) {
    CheckOptions options;
    Asked asked;
    if (!read_options(line, options, asked)) {
        return kTrouble;
    }
    if (asked.done) {
        return kClean;
    }
    if (asked.files == 0) {
        print_text(kUsage);
        return kTrouble;
    }
    int status = kClean;
    begin_report(options.format);
    for (int i = 1; i < line.count; ++i) {
        if (i == line.end_of_options || !is_file(line, i)) {
            continue;
        }
        switch (check_file(line.values[i], options)) {
        case CheckOutcome::clean:
        case CheckOutcome::fixed:
            break;
        case CheckOutcome::flagged:
            status = status == kTrouble ? kTrouble : kFlagged;
            break;
        case CheckOutcome::trouble:
            status = kTrouble;
            break;
        }
    }
    end_report();
    return status;
}

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    const Arguments typed{argc, argv};
    // "/?" holds a wildcard, but asks for the help rather than for the names it would match.
    const bool help = asks_windows_help(read_command_line(typed));
    int status = check_files(read_command_line(help ? typed : expand_arguments(argc, argv)));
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
