#include "files/text_file.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "files/system_reason.h"

namespace files {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathToUtf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

// "<name>.<16 hex digits>.partial" beside the file.
std::filesystem::path partialName(const std::filesystem::path& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.partial",
                  static_cast<unsigned long long>(random()));
    std::filesystem::path partial = path;
    partial += suffix;
    return partial;
}

// Creates `out` under a new partial name of `path` and returns the name; a
// name that exists already is somebody else's, so another one is drawn.
// Throws with the system's reason when none can be created.
std::filesystem::path createPartial(const std::filesystem::path& path, ExclusiveFile& out) {
    std::filesystem::path partial;
    for (int attempt = 0; attempt < 16 && !out.isOpen(); ++attempt) {
        partial = partialName(path);
        out.create(partial);
    }
    if (!out.isOpen()) {
        throw std::runtime_error(systemReason(out.error()));
    }
    return partial;
}

}  // namespace

TextFileWriter::TextFileWriter(const std::filesystem::path& path) : path_(path) {
    removeStalePartials(path);
    partial_ = createPartial(path, out_);
    removedWhenEnded_.emplace(partial_);
    buffer_.reserve(kBufferBytes);
}

TextFileWriter::~TextFileWriter() {
    out_.close();
    if (!placed_) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
    }
}

void TextFileWriter::keepAccessOf(const std::filesystem::path& original) {
    noteFailure(out_.takeAccessOf(original));
}

void TextFileWriter::noteFailure(bool succeeded) {
    if (!succeeded && !error_) {
        error_ = out_.error();
    }
}

void TextFileWriter::flush() {
    noteFailure(out_.write(buffer_.data(), buffer_.size()));
    buffer_.clear();
}

void TextFileWriter::writeLine(std::string_view line) {
    if (buffer_.size() + line.size() + 2 > kBufferBytes) {
        flush();
    }
    if (line.size() >= kBufferBytes) {
        noteFailure(out_.write(line.data(), line.size()));
    } else {
        buffer_.append(line);
    }
    buffer_.append("\r\n");
}

void TextFileWriter::finish() {
    flush();
    noteFailure(out_.close());
    if (error_) {
        fail();
    }
}

void TextFileWriter::putInPlace() {
    std::filesystem::rename(partial_, path_, error_);
    if (error_) {
        fail();
    }
    placed_ = true;
}

void TextFileWriter::fail() {
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
    throw std::runtime_error(systemReason(error_));
}

MovedAside::MovedAside(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return;
    }
    ExclusiveFile own;
    aside_ = createPartial(path, own);
    own.close();
    std::filesystem::rename(path, aside_, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(aside_, ignored);
        throw std::runtime_error(systemReason(error));
    }
}

MovedAside::~MovedAside() {
    if (!aside_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(aside_, ignored);
    }
}

void MovedAside::putBack() {
    if (aside_.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::rename(aside_, path_, ignored);
    aside_.clear();
}

WholeFileName::WholeFileName(const std::filesystem::path& path) : path_(path) {
    removeStalePartials(path);
    ExclusiveFile made;
    partial_ = createPartial(path, made);
    removedWhenEnded_.emplace(partial_);
    if (!made.close()) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        throw std::runtime_error(systemReason(made.error()));
    }
}

WholeFileName::~WholeFileName() {
    if (!placed_) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
    }
}

void WholeFileName::putInPlace() {
    std::error_code error;
    std::filesystem::rename(partial_, path_, error);
    if (error) {
        throw std::runtime_error(systemReason(error));
    }
    placed_ = true;
}

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TextFileWriter writer(path);
    for (const std::string& line : lines) {
        writer.writeLine(line);
    }
    writer.close();
}

}  // namespace files
