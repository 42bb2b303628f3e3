#pragma once
// A file created new, under a name that did not exist: never an existing
// file, never one that a link points to. The output folder may be shared
// with other users (/tmp/), so nothing the program writes there opens a
// name that somebody else could have made first.

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace files {

class ExclusiveFile {
  public:
    // Creates `path` for writing; false when the name exists (or anything
    // else keeps it from being created).
    bool create(const std::filesystem::path& path);
    ~ExclusiveFile();
    ExclusiveFile() = default;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // False once anything failed.
    bool write(const char* data, std::size_t size);
    // Gives the file the owner, group and permissions of `original` (where
    // the system lets this program give that owner; the permissions always).
    // On Windows a file takes its folder's rights, and this does nothing.
    bool takeAccessOf(const std::filesystem::path& original);
    bool close();
    bool isOpen() const;
    // Why the last step that failed failed.
    std::error_code error() const { return error_; }

  private:
    bool failed();
    std::error_code error_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace files
