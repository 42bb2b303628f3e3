#include "files/partial_files.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "files/text_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace files {
namespace {

using Char = std::filesystem::path::value_type;
constexpr std::size_t kPathChars = 4096;

// The list the handlers read: fixed slots, so that a signal handler reads it
// without allocating or locking.
struct Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    std::array<Char, kPathChars> path{};
};
std::array<Slot, 16> slots;

void removeListed() {
    for (Slot& slot : slots) {
        if (slot.ready.load(std::memory_order_acquire)) {
#ifdef _WIN32
            DeleteFileW(slot.path.data());
#else
            ::unlink(slot.path.data());
#endif
        }
    }
}

// How many EndingHeldOff live, and the signal that came meanwhile.
std::atomic<int> holding{0};
std::atomic<int> heldSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

#ifdef _WIN32

BOOL WINAPI onConsoleEvent(DWORD) {
    // A thread of its own: it may wait until the steps held together are done.
    while (holding.load() > 0) {
        Sleep(5);
    }
    removeListed();
    return FALSE;  // the system's own handling ends the program
}

void installHandlers() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else

void endBy(int signal) {
    removeListed();
    // Ended as the signal would have ended it, with the same status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSignal(int signal) {
    if (holding.load() > 0) {
        heldSignal.store(signal);
        // The hold may have ended since it was looked at: then it is not
        // there any more to act on the signal.
        if (holding.load() == 0 && heldSignal.exchange(0) != 0) {
            endBy(signal);
        }
        return;
    }
    endBy(signal);
}

void installHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        // A signal that is ignored (nohup) or handled elsewhere stays so.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction handler {};
            handler.sa_handler = onSignal;
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, nullptr);
        }
    }
}

#endif

void installHandlersOnce() {
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
}

// "<name>.<16 hex digits>.partial" for `name`.
bool isPartialOf(const std::string& candidate, const std::string& name) {
    constexpr std::string_view kEnd = ".partial";
    constexpr std::size_t kDigits = 16;
    if (candidate.size() != name.size() + 1 + kDigits + kEnd.size() ||
        !candidate.starts_with(name) || candidate[name.size()] != '.' ||
        !candidate.ends_with(kEnd)) {
        return false;
    }
    // Lower-case digits only: the writer makes no other names.
    for (std::size_t i = name.size() + 1; i < name.size() + 1 + kDigits; ++i) {
        const char c = candidate[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// A regular file of this user's with no other name: a second link may be
// somebody's way to have another file removed.
bool isOwnRegularFile(const std::filesystem::path& path) {
#ifdef _WIN32
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() ==
               std::filesystem::file_type::regular &&
           std::filesystem::hard_link_count(path, error) == 1 && !error;
#else
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid() && info.st_nlink == 1;
#endif
}

}  // namespace

void removeStalePartials(const std::filesystem::path& file, std::chrono::minutes age) {
    const std::string name = pathToUtf8(file.filename());
    const auto before = std::filesystem::file_time_type::clock::now() - age;
    std::error_code error;
    std::filesystem::directory_iterator entries(file.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& candidate = entries->path();
        if (!isPartialOf(pathToUtf8(candidate.filename()), name) || !isOwnRegularFile(candidate)) {
            continue;
        }
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(candidate, ignored);
        if (!ignored && written < before) {
            std::filesystem::remove(candidate, ignored);
        }
    }
}

EndingHeldOff::EndingHeldOff() {
    installHandlersOnce();
    holding.fetch_add(1);
}

EndingHeldOff::~EndingHeldOff() {
    if (holding.fetch_sub(1) == 1) {
#ifndef _WIN32
        if (const int signal = heldSignal.exchange(0)) {
            endBy(signal);
        }
#endif
    }
}

PartialFileGuard::PartialFileGuard(const std::filesystem::path& partial) : slot_(-1) {
    installHandlersOnce();
    const auto& native = partial.native();
    if (native.size() >= kPathChars) {
        return;  // too long to keep: the next run removes it if need be
    }
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        bool free = false;
        if (slots[i].claimed.compare_exchange_strong(free, true)) {
            std::copy(native.begin(), native.end(), slots[i].path.begin());
            slots[i].path[native.size()] = Char{};
            slots[i].ready.store(true, std::memory_order_release);
            slot_ = i;
            return;
        }
    }
}

PartialFileGuard::~PartialFileGuard() {
    if (slot_ >= 0) {
        slots[slot_].ready.store(false, std::memory_order_release);
        slots[slot_].claimed.store(false, std::memory_order_release);
    }
}

}  // namespace files
