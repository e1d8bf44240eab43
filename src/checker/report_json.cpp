// JSON Lines: one object a line for each finding and each line about a file, in the order the
// text form prints them, as man/huebridge-check.schema.json describes. Its line and column are
// the text form's, the column counted in bytes; null where it names none.
#include <cinttypes>
#include <cstdio>

#include "report.h"

namespace {

ReportText name;
ReportText sentence;

void print_number_or_null(std::uint64_t number) {
    char digits[24] = "null";
    if (number > 0) {
        (void)std::snprintf(digits, sizeof digits, "%" PRIu64, number);
    }
    print_text(digits);
}

void print_object(const ReportedFile& file, std::uint64_t line, std::uint64_t column, Severity severity,
                  const char* kind) {
    name.length = 0;
    append_path(name, file.path);
    print_text("{\"file\":");
    print_json_string(name.bytes);
    print_text(R"(,"line":)");
    print_number_or_null(line);
    print_text(R"(,"column":)");
    print_number_or_null(column);
    print_text(R"(,"severity":")");
    print_text(severity_name(severity));
    print_text(R"(","kind":")");
    print_text(kind);
    print_text(R"(","sentence":)");
    print_json_string(sentence.bytes);
    print_text(file.fix ? ",\"fix\":true}\n" : ",\"fix\":false}\n");
}

}  // namespace

void json_finding(const ReportedFile& file, const Finding& finding) {
    sentence_of(file, finding, sentence);
    print_object(file, finding.at.line, finding.at.column, finding.severity, kind_name(finding.kind));
}

void json_message(const ReportedFile& file, const Message& message) {
    sentence_of(message, sentence);
    print_object(file, message.line, 0, message_severity(message.kind), message_name(message.kind));
}
