#pragma once
// One writer at a time in an output folder: two checks (two scheduled tasks,
// or a task and the window) that end together must not leave the stamps of
// one beside the grid of the other. The lock is the system's, so a run that
// is killed lets go of it at once; nothing is left in the folder.

#include <chrono>
#include <filesystem>
#include <functional>

namespace files {

class FolderLock {
  public:
    enum class State {
        Held,         // this run may write
        Busy,         // another run held it for the whole wait
        Unavailable,  // the folder cannot be locked (it is not there): write unlocked
    };

    // Waits at most `wait` for the lock of `folder`, calling `whileWaiting`
    // (when given) between the attempts, which are 50 ms apart.
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
               const std::function<void()>& whileWaiting = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

  private:
    State state_ = State::Unavailable;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace files
