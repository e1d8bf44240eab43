// The findings' sentences cut short to any room, and the name of every kind, which the lines of
// huebridge-check --format=json and its schema give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "findings/findings.h"
#include "findings/kind_names.h"
#include "findings_cases.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = HUEBRIDGE_FINDINGS;

using test_support::read_file;

// Whatever the room, a sentence and the summary are the start of the whole, ended by a zero,
// and nothing is written past the room: the page's module hands them over in a buffer of its own.
void expect_cut_short(const std::string& whole, const std::function<std::size_t(char*, std::size_t)>& write) {
    for (std::size_t room = 0; room <= whole.size() + 1 && !::testing::Test::HasFailure(); ++room) {
        SCOPED_TRACE("in room for " + std::to_string(room));
        std::string out(room + 4, 'x');
        const std::size_t fits = room == 0 ? 0 : std::min(whole.size(), room - 1);
        EXPECT_EQ(write(out.data(), room), fits);
        EXPECT_EQ(out.substr(0, fits), whole.substr(0, fits));
        if (room > 0) {
            EXPECT_EQ(out[fits], '\0');
        }
        EXPECT_EQ(out.substr(room), "xxxx") << "written past the room";
    }
}

TEST(FindingsSentences, CutShortToAnyRoom) {
    for (const auto& c : findings_table::read_cases(kFixtures / "cases.txt")) {
        SCOPED_TRACE(c.file);
        const FileCheck& check = test_support::check_of(read_file(kFixtures / c.file).value());
        const Findings& found = check.findings;
        for (int i = 0; i < found.count; ++i) {
            for (const FixAdvice advice : {FixAdvice::by_hand, FixAdvice::checker_fix, FixAdvice::page_fix}) {
                char whole[kSentenceRoom];
                const std::size_t length = write_sentence(found.items[i], whole, sizeof whole, advice);
                expect_cut_short(std::string(whole, length), [&](char* out, std::size_t room) {
                    return write_sentence(found.items[i], out, room, advice);
                });
            }
        }
        char summary[kSentenceRoom];
        const std::size_t length = write_summary(found, summary, sizeof summary);
        expect_cut_short(std::string(summary, length),
                         [&](char* out, std::size_t room) { return write_summary(found, out, room); });
    }
}

// The kinds the schema of the JSON lines lists before the checker's own lines, which begin at
// cannot-open.
std::set<std::string> schema_finding_kinds() {
    std::ifstream in(HUEBRIDGE_LINE_SCHEMA);
    std::stringstream text;
    text << in.rdbuf();
    const std::string schema = text.str();
    const std::size_t kind = schema.find("\"kind\": {");
    const std::size_t from = schema.find('[', kind);
    const std::size_t to = schema.find("\"cannot-open\"", from);
    std::set<std::string> kinds;
    for (std::size_t at = schema.find('"', from); at < to; at = schema.find('"', at + 1)) {
        const std::size_t end = schema.find('"', at + 1);
        kinds.insert(schema.substr(at + 1, end - at - 1));
        at = end;
    }
    return kinds;
}

TEST(FindingKinds, EachHasANameOfItsOwnThatTheSchemaLists) {
    std::set<std::string> names;
    for (int kind = 0; kind < kFindingKinds; ++kind) {
        names.insert(kind_name(static_cast<FindingKind>(kind)));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kFindingKinds)) << "two kinds share a name";
    EXPECT_EQ(names, schema_finding_kinds());
}

}  // namespace
