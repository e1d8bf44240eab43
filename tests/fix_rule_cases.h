#pragma once

// A table of the fixes' rules on inputs too small to be worth a fixture: the colours each input
// means, or the reason and line of its refusal, checked against the reading of its kind alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fix_support.h"

// No colours expected means a refusal.
struct RuleCase {
    const char* name;
    std::string bytes;
    std::vector<Colour> colours;
    Refusal reason;
    std::uint32_t line;
};

inline RuleCase taken(const char* name, std::string bytes, std::vector<Colour> colours) {
    return {name, std::move(bytes), std::move(colours), Refusal::other_format, 0};
}

inline RuleCase refused(const char* name, std::string bytes, Refusal reason, std::uint32_t line = 0) {
    return {name, std::move(bytes), {}, reason, line};
}

template <std::size_t N>
void expect_rules(const RuleCase (&cases)[N]) {
    MeantColours meant;
    Refused why;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool taken = read_meant(c.bytes, meant, why);
        EXPECT_EQ(taken, !c.colours.empty()) << refusal_sentence(why);
        if (taken) {
            EXPECT_EQ(colours_of(meant), c.colours);
        } else {
            EXPECT_EQ(why.reason, c.reason) << refusal_sentence(why);
            EXPECT_EQ(why.line, c.line);
        }
    }
}
