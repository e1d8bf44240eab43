/*
 * Answers the calls of the platform's file layer from the settings in `fake`, and records there
 * what was asked. A test resets the state, changes some settings, runs the code under it and then
 * reads the records back. The input and the output each have one fixed handle and one open flag,
 * by which a call can tell that it was given the wrong file or one not open. Such a call is noted
 * in `misuse` and the run goes on, so a test must compare that list with an empty one to see it.
 */
#include "fake_file_system.h"

#include <algorithm>

FakeSystem fake;

namespace {

constexpr File kInput = 3;
constexpr File kOutput = 4;

bool input_open = false;
bool output_open = false;
std::size_t input_offset = 0;
bool read_error = false;

std::string path_text(const PathChar* path) {
    return path;
}

// Names match only as exact text: "./a.pal" is not found where the list holds "a.pal".
bool exists(const PathChar* path) {
    return std::find(fake.existing.begin(), fake.existing.end(), path_text(path)) != fake.existing.end();
}

}  // namespace

void reset_fake_system() {
    // input_offset is left as it was, since open_input sets it to 0 before read_some can use it.
    fake = FakeSystem{};
    input_open = false;
    output_open = false;
    read_error = false;
}

bool open_input(const PathChar* path, File& input) {
    fake.opened.push_back("input " + path_text(path));
    if (!fake.input_opens || exists(path)) {
        return false;
    }
    if (input_open) {
        fake.misuse.emplace_back("input opened twice");
    }
    input_open = true;
    input_offset = 0;
    ++fake.open_files;
    input = kInput;
    return true;
}

bool open_output(const PathChar* path, File input, File& output) {
    fake.opened.push_back("output " + path_text(path));
    if (input != kInput || !input_open) {
        fake.misuse.emplace_back("output opened without the input");
    }
    if (!fake.output_opens) {
        return false;
    }
    output_open = true;
    ++fake.open_files;
    output = kOutput;
    return true;
}

bool is_regular_file(File file) {
    if (file != kOutput || !output_open) {
        fake.misuse.emplace_back("is_regular_file of a file other than the open output");
    }
    return fake.output_is_regular;
}

std::size_t read_some(File file, unsigned char* buffer, std::size_t size) {
    if (file != kInput || !input_open) {
        fake.misuse.emplace_back("read_some of a file other than the open input");
        return 0;
    }
    // The bytes before the failing place are read first, as a disk reads up to a bad sector.
    read_error = input_offset >= fake.input_fails_at;
    if (read_error) {
        return 0;
    }
    // Neither subtraction can wrap: the offset never passes the end of the text, and the check
    // above has returned unless it is below input_fails_at. With 40 bytes of text, an offset of
    // 30, a failing place of 35 and a buffer of 64, this gives 5 bytes, and the next call fails.
    const std::size_t got = std::min(
        {size, fake.input_piece, fake.input_text.size() - input_offset, fake.input_fails_at - input_offset});
    std::copy_n(fake.input_text.data() + input_offset, got, buffer);
    input_offset += got;
    return got;
}

bool write_all(File file, const unsigned char* bytes, std::size_t size) {
    if (file != kOutput || !output_open) {
        fake.misuse.emplace_back("write_all to a file other than the open output");
        return false;
    }
    // The room is used up across calls: of 1000 bytes, a first write of 600 succeeds, and a second
    // of 600 stores 400 and fails.
    const std::size_t taken = std::min(size, fake.output_room);
    fake.written.append(bytes, bytes + taken);
    fake.output_room -= taken;
    return taken == size;
}

bool close_file(File file) {
    // A handle that is neither file picks the output's flag here; the test below turns it away
    // before the flag is changed.
    bool& open = file == kInput ? input_open : output_open;
    if ((file != kInput && file != kOutput) || !open) {
        fake.misuse.emplace_back("close_file of a file that is not open");
        return false;
    }
    // A close that is set to fail still gives the file up, so closing it again counts as misuse.
    open = false;
    --fake.open_files;
    return !(file == kInput ? fake.input_close_fails : fake.output_close_fails);
}

void remove_file(const PathChar* path) {
    if (output_open) {
        fake.misuse.emplace_back("remove_file of the output while it is open");
    }
    fake.removed.push_back(path_text(path));
}

void print_text(const char* text) {
    fake.printed += text;
}

void print_path(const PathChar* path) {
    fake.printed += path_text(path);
}

bool read_failed() {
    return read_error;
}

const char* read_failure_reason() {
    return "Input/output error";
}

const char* open_failure_reason() {
    return "No such file or directory";
}

void path_as_utf8(const PathChar* path, char* out, std::size_t room) {
    const std::string text = path_text(path).substr(0, room > 0 ? room - 1 : 0);
    if (room > 0) {
        std::copy_n(text.c_str(), text.size() + 1, out);
    }
}

void print_raw(const char* bytes, std::size_t size) {
    fake.printed.append(bytes, size);
}

bool standard_output_failed() {
    return false;
}

NewFile create_new_file(const PathChar* path, File& output) {
    fake.opened.push_back("new " + path_text(path));
    // A name that exists is reported as such even where output_opens is false.
    if (exists(path)) {
        return NewFile::exists;
    }
    if (!fake.output_opens) {
        return NewFile::failed;
    }
    if (output_open) {
        fake.misuse.emplace_back("output created twice");
    }
    output_open = true;
    ++fake.open_files;
    output = kOutput;
    return NewFile::created;
}

bool is_same_file(File a, File b) {
    if (a != kInput || b != kInput || !input_open) {
        fake.misuse.emplace_back("is_same_file of files that are not open");
    }
    return false;
}

bool replace_file(const PathChar* from, const PathChar* to) {
    if (output_open) {
        fake.misuse.emplace_back("replace_file while the output is open");
    }
    // Only the pair of names is kept; `written` and `existing` do not change.
    fake.replaced.push_back(path_text(from) + " -> " + path_text(to));
    return fake.replace_succeeds;
}

// The fake's files have no identity to keep: a fix of the same run is not known again here.
bool identify_file(File /*file*/, FileIdentity& /*identity*/) {
    return false;
}
