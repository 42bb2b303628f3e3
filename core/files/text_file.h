#pragma once
// Text files as the program writes them: created anew (replacing a file of
// the same name), UTF-8 without a byte-order mark, CR LF after every line.
// A file is written beside its place under a new name of its own
// ("<name>.<random>.partial", created exclusively) and takes the place of
// the old file only once it is written whole, so a failed write (a full
// disk) leaves the last good file as it was, and no name that somebody else
// made in a shared folder is ever opened. A run that is ended while it
// writes leaves no partial file behind (partial_files.h).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/exclusive_file.h"
#include "files/partial_files.h"

namespace files {

// A path from the program's UTF-8 text, right on every platform.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

class TextFileWriter {
  public:
    // Throws std::runtime_error with the system's reason when the file
    // cannot be created.
    explicit TextFileWriter(const std::filesystem::path& path);
    // A writer that was not closed removes its partial file.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void writeLine(std::string_view line);
    // The file takes the owner and permissions of `original`, the file it
    // replaces (see ExclusiveFile::takeAccessOf); before the first line, so
    // that nothing is ever readable by more than could read the original.
    void keepAccessOf(const std::filesystem::path& original);

    // Flushes, closes and puts the file in its place; throws
    // std::runtime_error with the system's reason for the first step that
    // failed.
    void close() {
        finish();
        putInPlace();
    }

    // The two halves of close(), for a caller that puts several files in
    // place together once each is written whole: finish() flushes and
    // closes the partial file, putInPlace() then renames it to its name.
    // Each throws as close() does; a partial file that never takes its
    // place is removed.
    void finish();
    void putInPlace();

  private:
    void flush();
    void noteFailure(bool succeeded);
    [[noreturn]] void fail();

    std::filesystem::path path_;
    std::filesystem::path partial_;
    ExclusiveFile out_;
    std::optional<PartialFileGuard> removedWhenEnded_;
    std::string buffer_;
    std::error_code error_;  // the first failure
    bool placed_ = false;
};

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The same for a file that a library writes by its name (a workbook): a
// partial name of its own beside the file, created exclusively and empty,
// for the library to write, then put in the file's place once written
// whole. Removed when it never takes its place.
class WholeFileName {
  public:
    // Throws std::runtime_error with the system's reason when no partial
    // name can be created.
    explicit WholeFileName(const std::filesystem::path& path);
    ~WholeFileName();
    WholeFileName(const WholeFileName&) = delete;
    WholeFileName& operator=(const WholeFileName&) = delete;

    const std::filesystem::path& partial() const { return partial_; }
    // Throws std::runtime_error with the system's reason.
    void putInPlace();

  private:
    std::filesystem::path path_;
    std::filesystem::path partial_;
    std::optional<PartialFileGuard> removedWhenEnded_;
    bool placed_ = false;
};

// A file taken out of its place while another file takes its own, and put
// back when that fails: moved to a name of the partial form beside it that
// this program created first (nothing of anybody else's is replaced).
// Nothing is moved where there is no file. Dropped when it is destroyed
// without having been put back.
class MovedAside {
  public:
    // Throws std::runtime_error with the system's reason when the file
    // stays in its place.
    explicit MovedAside(const std::filesystem::path& path);
    ~MovedAside();
    MovedAside(const MovedAside&) = delete;
    MovedAside& operator=(const MovedAside&) = delete;

    // Back in its place; where even that fails, it stays aside (a stale
    // partial file, removed by a later run) rather than being dropped.
    void putBack();

  private:
    std::filesystem::path path_;
    std::filesystem::path aside_;  // empty: nothing was moved
};

}  // namespace files
