#include "text/text_file.h"

#include <stdexcept>

namespace text {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathToUtf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

TextFileWriter::TextFileWriter(const std::filesystem::path& path)
    : path_(path), partial_(path), buffer_(1 << 16) {
    partial_ += ".partial";
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(partial_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        throw std::runtime_error("cannot create " + pathToUtf8(path));
    }
}

TextFileWriter::~TextFileWriter() {
    if (out_.is_open()) {
        out_.close();
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
    }
}

void TextFileWriter::writeLine(std::string_view line) {
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.write("\r\n", 2);
}

void TextFileWriter::close() {
    out_.close();
    std::error_code error;
    if (!out_.fail()) {
        std::filesystem::rename(partial_, path_, error);
    }
    if (out_.fail() || error) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        throw std::runtime_error("cannot write " + pathToUtf8(path_));
    }
}

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TextFileWriter writer(path);
    for (const std::string& line : lines) {
        writer.writeLine(line);
    }
    writer.close();
}

}  // namespace text
