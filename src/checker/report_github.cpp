// The public CI host's workflow commands, one annotation a line, which its runner shows beside
// the file's text: ::error file=F,line=L,col=C::SENTENCE, ::warning, and ::notice for a note.
// A line about the whole file names no line, and a line no column, rather than a wrong one.
#include <cinttypes>
#include <cstdio>

#include "report.h"

namespace {

const char* command_of(Severity severity) {
    switch (severity) {
    case Severity::error:
        return "::error ";
    case Severity::warning:
        return "::warning ";
    case Severity::note:
        return "::notice ";
    }
    return "::notice ";
}

ReportText name;
ReportText sentence;
ReportText line;

void print_annotation(const ReportedFile& file, Severity severity, std::uint64_t at_line, std::uint64_t at_column) {
    name.length = 0;
    append_path(name, file.path);
    line.length = 0;
    append(line, command_of(severity));
    append(line, "file=");
    append_github_escaped(line, name.bytes, true);
    char place[48] = "";
    // A column is always on a line; a line may have none.
    if (at_column > 0) {
        (void)std::snprintf(place, sizeof place, ",line=%" PRIu64 ",col=%" PRIu64, at_line, at_column);
    } else if (at_line > 0) {
        (void)std::snprintf(place, sizeof place, ",line=%" PRIu64, at_line);
    }
    append(line, place);
    append(line, "::");
    append_github_escaped(line, sentence.bytes, false);
    append(line, "\n");
    print_text(line.bytes);
}

}  // namespace

void append_github_escaped(ReportText& out, const char* utf8, bool property) {
    char escape[4] = "%";
    for (const char* at = utf8; *at != '\0'; ++at) {
        const char c = *at;
        const char* code = c == '%' ? "25" : c == '\r' ? "0D" : c == '\n' ? "0A" : nullptr;
        if (property && code == nullptr) {
            code = c == ':' ? "3A" : c == ',' ? "2C" : nullptr;
        }
        if (code != nullptr) {
            escape[1] = code[0];
            escape[2] = code[1];
            append(out, escape);
        } else {
            const char plain[] = {c, '\0'};
            append(out, plain);
        }
    }
}

void github_finding(const ReportedFile& file, const Finding& finding) {
    sentence_of(file, finding, sentence);
    print_annotation(file, finding.severity, finding.at.line, character_column(file, finding));
}

void github_message(const ReportedFile& file, const Message& message) {
    titled_sentence_of(message, sentence);
    print_annotation(file, message_severity(message.kind), message.line, 0);
}
