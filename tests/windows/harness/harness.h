#pragma once

// What the harness's tests share: the two builds, how each is run, and how a case is named.
// Each test runs huebridge.exe under Wine beside the Linux build of the same sources; both must
// print the same messages (each ending with the system's line end), end with the same status
// and leave the same files, byte for byte.

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process_support.h"
#include "same_output.h"

namespace harness {

// Set by main from the command line.
extern std::string wine;
extern std::string windows_exe;
extern std::string linux_exe;
extern std::filesystem::path examples;
extern std::filesystem::path corpus;

enum class Build { linux_build, windows_build };

inline constexpr Build kBuilds[] = {Build::linux_build, Build::windows_build};

const char* name_of(Build build);

// How a build is started: the Windows one under Wine.
test_support::Program program_of(Build build);

// Runs one build in `dir` with `args`; writes beyond `file_size_limit` bytes fail.
test_support::Result run(Build build, const std::filesystem::path& dir, const std::vector<std::string>& args,
                         rlim_t file_size_limit = RLIM_INFINITY);

// Converts `text` with one build and returns the output file, or "<...>" when there is none.
std::string convert(Build build, const std::string& text);

// Names each case of a table by its first field.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

}  // namespace harness
