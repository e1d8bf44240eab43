// Runs the fuzz target over saved inputs without libFuzzer, so that every build with tests
// checks the seeds and every input a fuzz run has found.
//
// usage: fuzz_convert_replay file-or-directory...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Reads the file into a block of exactly its size, so that reading past the input is caught.
bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.gcount() == static_cast<std::streamsize>(bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        (void)std::fprintf(stderr, "usage: fuzz_convert_replay file-or-directory...\n");
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path argument(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(argument, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(argument, error)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else {
            inputs.push_back(argument);
        }
        if (error) {
            (void)std::fprintf(stderr, "fuzz_convert_replay: can't list %s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
    }
    // A replay of nothing would pass without checking anything.
    if (inputs.empty()) {
        (void)std::fprintf(stderr, "fuzz_convert_replay: no inputs found\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());

    for (const auto& path : inputs) {
        std::vector<std::uint8_t> bytes;
        if (!read_file(path, bytes)) {
            (void)std::fprintf(stderr, "fuzz_convert_replay: can't read %s\n", path.string().c_str());
            return 1;
        }
        // Printed first, so that an abort names the input that caused it.
        (void)std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
        (void)std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    (void)std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
