// The harness's entry and the runs of each build.
//
// Usage: windows_test WINE HUEBRIDGE_EXE LINUX_HUEBRIDGE EXAMPLES_DIR CORPUS_DIR [gtest flags]
#include "harness.h"

#include <cstdio>

namespace harness {

// All five stay empty until main has parsed the command line, so program_of, run and convert give
// usable results only from inside a running test, not while static objects or case tables are
// being initialized.
std::string wine;
std::string windows_exe;
std::string linux_exe;
std::filesystem::path examples;
std::filesystem::path corpus;

const char* name_of(Build build) {
    return build == Build::linux_build ? "Linux" : "Windows";
}

test_support::Program program_of(Build build) {
    if (build == Build::windows_build) {
        return {name_of(build), {wine, windows_exe}};
    }
    return {name_of(build), {linux_exe}};
}

test_support::Result run(Build build, const std::filesystem::path& dir, const std::vector<std::string>& args,
                         rlim_t file_size_limit) {
    return test_support::run_in(program_of(build), dir, args, file_size_limit);
}

std::string convert(Build build, const std::string& text) {
    return test_support::convert(program_of(build), text);
}

}  // namespace harness

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argc and argv, so 6 means the program
    // name plus five paths.
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s WINE HUEBRIDGE_EXE LINUX_HUEBRIDGE EXAMPLES_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    harness::wine = argv[1];
    // Tests start the builds from other directories, where a relative path would no longer
    // resolve.
    harness::windows_exe = std::filesystem::absolute(argv[2]).string();
    harness::linux_exe = std::filesystem::absolute(argv[3]).string();
    harness::examples = argv[4];
    harness::corpus = argv[5];
    return RUN_ALL_TESTS();
}
