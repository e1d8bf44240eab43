#pragma once

// Runs a program as a test sees it: in a directory of the test's, with its standard output and
// standard error captured exactly, and its exit status.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

inline std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `text` with each line feed as the Windows console writes it, CR LF.
inline std::string with_crlf(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory under $TMPDIR, or /tmp without it, removed with everything in it at the
// end of its scope.
class TempDir {
public:
    TempDir() {
        const char* root = std::getenv("TMPDIR");
        std::string name = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/huebridge-test-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;
};

// What the signal of a file-size limit does when the program starts: ignored, an oversized write
// is a plain write error; at its default, as a shell leaves it, it ends the program unless the
// program keeps it from doing so.
enum class FileSizeSignal { ignored, default_action };

// Runs `command` in `dir` with no standard input; a `file_size_limit` makes writes beyond it fail.
inline Result run_program(std::vector<std::string> command, const std::filesystem::path& dir,
                          rlim_t file_size_limit = RLIM_INFINITY,
                          FileSizeSignal file_size_signal = FileSizeSignal::ignored) {
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Files rather than pipes, so that nothing the program leaves running can hold the run open.
    const TempDir capture;
    const std::string out_path = (capture.path() / "stdout").string();
    const std::string err_path = (capture.path() / "stderr").string();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        if (file_size_limit != RLIM_INFINITY) {
            const rlimit limit{file_size_limit, file_size_limit};
            std::signal(SIGXFSZ, file_size_signal == FileSizeSignal::ignored ? SIG_IGN : SIG_DFL);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(127);
            }
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Result result;
    int wait_status = 0;
    if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    }
    result.out = read_file(out_path).value_or("<no stdout>");
    result.err = read_file(err_path).value_or("<no stderr>");
    return result;
}

}  // namespace test_support
