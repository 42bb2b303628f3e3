#pragma once
// The temporary files "<name>.<16 hex digits>.partial" that a file is
// written under before it takes its place. A run that is ended while it
// writes must not leave them in the output folder for good: those being
// written are removed when the program is ended by a signal (Ctrl+C,
// SIGTERM, SIGHUP, SIGQUIT) or a console event (Ctrl+C, Ctrl+Break, the
// console closed, log-off, shut-down) that it can catch, and the ones that
// a killed run could not remove are removed by the next run that writes the
// same file, once they are old enough that no running writer still owns
// them.

#include <chrono>
#include <filesystem>

namespace files {

// A partial file untouched for this long belongs to no running writer: a
// writer adds to its file every few milliseconds until it is whole.
inline constexpr std::chrono::minutes kStalePartialAge{15};

// Removes the stale partial files of `file` in its folder: regular files
// only, only this user's, only names of the partial form; never anything
// else. Failures are dropped: they cost nothing but disk space.
void removeStalePartials(const std::filesystem::path& file,
                         std::chrono::minutes age = kStalePartialAge);

// Holds off an end of the program from outside (the signals and console
// events above) while it lives: one that comes meanwhile takes effect as it
// is destroyed. For steps that must not be parted, such as putting the two
// result files in place.
class EndingHeldOff {
  public:
    EndingHeldOff();
    ~EndingHeldOff();
    EndingHeldOff(const EndingHeldOff&) = delete;
    EndingHeldOff& operator=(const EndingHeldOff&) = delete;
};

// Keeps a partial file being written on the list of those to remove when
// the program is ended from outside; off the list again when destroyed.
class PartialFileGuard {
  public:
    explicit PartialFileGuard(const std::filesystem::path& partial);
    ~PartialFileGuard();
    PartialFileGuard(const PartialFileGuard&) = delete;
    PartialFileGuard& operator=(const PartialFileGuard&) = delete;

  private:
    int slot_;
};

}  // namespace files
