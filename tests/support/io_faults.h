#pragma once
// Faults of the system's file calls, at the moment a test chooses, for a
// test program on Linux that includes this header once: it takes the place
// of the C library's write(), fwrite() and rename() for the whole process and passes
// every call on unchanged until a fault is armed. A disk that fills up
// between two files, or a signal between two renames, can then be tried
// exactly there.

#ifndef _WIN32

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace testing_support::io_faults {

// The next write to a file (not to the standard streams) after this many
// more such writes fails with "No space left on device"; -1: none fails.
inline std::atomic<int> writesBeforeFullDisk{-1};
// While set, every write to a file fails so, as on a disk that stays full.
inline std::atomic<bool> diskStaysFull{false};
// A rename to a name ending so raises this signal right after it; 0: none.
inline std::atomic<int> signalAfterRenameTo{0};
inline const char* renamedNameEnd = "";

}  // namespace testing_support::io_faults

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    auto& left = testing_support::io_faults::writesBeforeFullDisk;
    if (fd > 2 && testing_support::io_faults::diskStaysFull.load()) {
        errno = ENOSPC;
        return -1;
    }
    if (fd > 2 && left.load() >= 0 && left.fetch_sub(1) == 0) {
        left = -1;
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}

// A library's buffered writes (a workbook's) meet the full disk too.
extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
    static const auto real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    if (testing_support::io_faults::diskStaysFull.load() && stream != stdout && stream != stderr) {
        errno = ENOSPC;
        return 0;
    }
    return real(data, size, count, stream);
}

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    const int signal = testing_support::io_faults::signalAfterRenameTo.load();
    const char* end = testing_support::io_faults::renamedNameEnd;
    const std::size_t to_length = std::strlen(to);
    const std::size_t end_length = std::strlen(end);
    if (signal != 0 && to_length >= end_length &&
        std::strcmp(to + to_length - end_length, end) == 0) {
        testing_support::io_faults::signalAfterRenameTo = 0;
        std::raise(signal);
    }
    return result;
}

#endif
