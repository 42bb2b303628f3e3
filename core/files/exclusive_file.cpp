#include "files/exclusive_file.h"

#include "files/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace files {

#ifdef _WIN32

bool ExclusiveFile::create(const std::filesystem::path& path) {
    // Others may delete it while it is written: a console event removes a
    // partial file that the ending program still holds (partial_files.h).
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return failed();
    }
    handle_ = h;
    return true;
}

bool ExclusiveFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(handle_), data, piece, &written, nullptr) ||
            written == 0) {
            return failed();
        }
        data += written;
        size -= written;
    }
    return true;
}

bool ExclusiveFile::close() {
    if (!handle_) {
        return true;
    }
    const bool closed = CloseHandle(static_cast<HANDLE>(handle_)) != 0 || failed();
    handle_ = nullptr;
    return closed;
}

bool ExclusiveFile::isOpen() const {
    return handle_ != nullptr;
}

bool ExclusiveFile::takeAccessOf(const std::filesystem::path&) {
    return true;
}

#else

bool ExclusiveFile::create(const std::filesystem::path& path) {
    // O_EXCL also refuses a link at the name, even one that points nowhere.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd_ >= 0 || failed();
}

bool ExclusiveFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return failed();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ExclusiveFile::close() {
    if (fd_ < 0) {
        return true;
    }
    const bool closed = ::close(fd_) == 0 || failed();
    fd_ = -1;
    return closed;
}

bool ExclusiveFile::isOpen() const {
    return fd_ >= 0;
}

bool ExclusiveFile::takeAccessOf(const std::filesystem::path& original) {
    struct stat st {};
    if (::stat(original.c_str(), &st) != 0) {
        return failed();
    }
    // The owner first: giving a file away clears its set-ID bits. Only root
    // may give a file to another user; anyone keeps the permissions.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0 && errno != EPERM) {
        return failed();
    }
    return ::fchmod(fd_, st.st_mode & 07777) == 0 || failed();
}

#endif

bool ExclusiveFile::failed() {
    error_ = lastSystemError();
    return false;
}

ExclusiveFile::~ExclusiveFile() {
    close();
}

}  // namespace files
