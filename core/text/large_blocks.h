#pragma once
// The big lists (keys, a viewer's rows) grow in blocks of some hundred
// kilobytes. glibc maps such blocks on their own at first, but once one of
// them is freed it raises its threshold and serves blocks of that size from
// its heap, where freed memory stays with the process in pieces: a second
// check then holds the first check's pages beside its own.

namespace text {

// Called once at the start of the process: blocks from 128 KiB on are
// always mapped on their own, so every freed list goes back to the system.
// False when the setting did not take (a 512 KiB block is not mapped on its
// own after one was freed); does nothing (and answers true) where the
// allocator is not glibc's.
bool keepLargeBlocksMapped();

}  // namespace text
