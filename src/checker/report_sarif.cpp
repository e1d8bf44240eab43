// SARIF 2.1.0, one log of one run, which code scanning imports: the tool with a rule for each
// kind of finding and of message, then a result for each line of the text form. Columns count
// characters, as SARIF's own default says; a line about the whole file has a location with no
// region, and one about a line no column.
#include <cinttypes>
#include <cstdio>

#include "report.h"

namespace {

// Whether no result of the log is printed yet; sarif_begin sets it.
bool first_result;
ReportText name;
ReportText uri;
ReportText sentence;

const char* level_of(Severity severity) {
    switch (severity) {
    case Severity::error:
        return "error";
    case Severity::warning:
        return "warning";
    case Severity::note:
        return "note";
    }
    return "none";
}

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~';
}

bool is_separator(char c) {
#if defined(_WIN32)
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The path as a URI reference: relative as it was typed, an absolute one as a file URI; each
// byte but the unreserved ones and the separators percent-encoded, so that a blank, a colon or
// a '#' in a name stays part of it.
void make_uri(const char* path) {
    uri.length = 0;
    uri.bytes[0] = '\0';
    const char* at = path;
#if defined(_WIN32)
    const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
    if (drive && is_separator(path[2])) {
        const char start[] = {'f', 'i', 'l', 'e', ':', '/', '/', '/', path[0], ':', '\0'};
        append(uri, start);
        at = path + 2;
    } else if (is_separator(path[0]) && is_separator(path[1])) {
        append(uri, "file:");
    }
#else
    if (path[0] == '/') {
        append(uri, "file://");
    }
#endif
    for (; *at != '\0'; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        char piece[4] = {static_cast<char>(c), '\0'};
        if (is_separator(*at)) {
            piece[0] = '/';
        } else if (!is_unreserved(c)) {
            constexpr char kHex[] = "0123456789ABCDEF";
            piece[0] = '%';
            piece[1] = kHex[c >> 4];
            piece[2] = kHex[c & 0xF];
            piece[3] = '\0';
        }
        append(uri, piece);
    }
}

void print_rule(const char* id, bool last) {
    print_text(R"({"id":")");
    print_text(id);
    print_text(last ? "\"}" : "\"},\n");
}

void print_result(const ReportedFile& file, const char* rule, Severity severity, std::uint64_t line,
                  std::uint64_t column) {
    name.length = 0;
    append_path(name, file.path);
    make_uri(name.bytes);
    print_text(first_result ? "\n{\"ruleId\":\"" : ",\n{\"ruleId\":\"");
    first_result = false;
    print_text(rule);
    print_text(R"(","level":")");
    print_text(level_of(severity));
    print_text(R"(","message":{"text":)");
    print_json_string(sentence.bytes);
    print_text(R"(},"locations":[{"physicalLocation":{"artifactLocation":{"uri":)");
    print_json_string(uri.bytes);
    print_text("}");
    if (line > 0) {
        char region[80];
        if (column > 0) {
            (void)std::snprintf(region, sizeof region, ",\"region\":{\"startLine\":%" PRIu64 ",\"startColumn\":%" PRIu64 "}",
                                line, column);
        } else {
            (void)std::snprintf(region, sizeof region, ",\"region\":{\"startLine\":%" PRIu64 "}", line);
        }
        print_text(region);
    }
    print_text("}}]}");
}

}  // namespace

void sarif_begin() {
    first_result = true;
    print_text("{\"$schema\":\"https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json\",\n"
               "\"version\":\"2.1.0\",\n"
               "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"huebridge-check\",\"version\":\"" HUEBRIDGE_VERSION "\",\n"
               "\"rules\":[\n");
    for (int kind = 0; kind < kFindingKinds; ++kind) {
        print_rule(kind_name(static_cast<FindingKind>(kind)), false);
    }
    for (int kind = 0; kind < kMessageKinds; ++kind) {
        print_rule(message_name(static_cast<MessageKind>(kind)), kind + 1 == kMessageKinds);
    }
    print_text("]}},\n\"columnKind\":\"unicodeCodePoints\",\n\"results\":[");
}

void sarif_finding(const ReportedFile& file, const Finding& finding) {
    sentence_of(file, finding, sentence);
    print_result(file, kind_name(finding.kind), finding.severity, finding.at.line, character_column(file, finding));
}

void sarif_message(const ReportedFile& file, const Message& message) {
    titled_sentence_of(message, sentence);
    print_result(file, message_name(message.kind), message_severity(message.kind), message.line, 0);
}

void sarif_end() {
    print_text("\n]}]}\n");
}
