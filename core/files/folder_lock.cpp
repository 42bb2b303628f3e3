#include "files/folder_lock.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace files {
namespace {

constexpr std::chrono::milliseconds kRetry{50};

// Tries `attempt` until it answers other than Busy or the wait is over.
template <class Attempt>
FolderLock::State waitFor(std::chrono::milliseconds wait, const std::function<void()>& whileWaiting,
                          Attempt&& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const FolderLock::State state = attempt();
        if (state != FolderLock::State::Busy || std::chrono::steady_clock::now() >= deadline) {
            return state;
        }
        std::this_thread::sleep_for(kRetry);
        if (whileWaiting) {
            whileWaiting();
        }
    }
}

}  // namespace

#ifdef _WIN32

// A folder cannot be locked as such on Windows: the lock is a file made new
// in it that the system removes when its handle closes, also when the
// program is ended from outside.
FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                       const std::function<void()>& whileWaiting) {
    const std::filesystem::path name = folder / L"quorvast-output.lock";
    state_ = waitFor(wait, whileWaiting, [&] {
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            return State::Held;
        }
        const DWORD error = GetLastError();
        // An existing name, or one whose holder is just letting go of it.
        const bool held = error == ERROR_FILE_EXISTS || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_SHARING_VIOLATION;
        return held ? State::Busy : State::Unavailable;
    });
}

FolderLock::~FolderLock() {
    if (handle_) {
        CloseHandle(static_cast<HANDLE>(handle_));
    }
}

#else

// The folder itself is locked (flock on the directory): no file is made,
// and no name that somebody else planted is ever opened.
FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                       const std::function<void()>& whileWaiting) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    state_ = waitFor(wait, whileWaiting, [this] {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return State::Held;
        }
        return errno == EWOULDBLOCK || errno == EINTR ? State::Busy : State::Unavailable;
    });
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // lets go of the lock
    }
}

#endif

}  // namespace files
