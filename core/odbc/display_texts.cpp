#include "odbc/display_texts.h"

#include "text/utf.h"

namespace odbc::detail {

namespace {

// Handed on rows wait at most this many at a time: the reading waits for the
// turning rather than keep the driver's values of the whole result.
constexpr std::size_t kMostWaiting = 2;

}  // namespace

DisplayTexts::DisplayTexts(const std::vector<text::ValueKind>& kinds, text::ChunkedTextList& cells)
    : kinds_(kinds), cells_(cells), thread_([this] { turnAll(); }) {}

DisplayTexts::~DisplayTexts() {
    try {
        finish();
    } catch (...) {
        // Thrown by finish() where it is called; the thread has ended.
    }
}

void DisplayTexts::handOn() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || failure_; });
    if (failure_) {
        lock.unlock();
        finish();  // throws the turning's failure
    }
    DriverRows next;
    if (!spare_.empty()) {
        next = std::move(spare_.back());
        spare_.pop_back();
    }
    waiting_.push_back(std::move(filling_));
    filling_ = std::move(next);
    filling_.clear();
    changed_.notify_all();
}

void DisplayTexts::finish() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!failure_ && !filling_.ends.empty()) {
            waiting_.push_back(std::move(filling_));
        }
        ended_ = true;
        changed_.notify_all();
    }
    thread_.join();
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void DisplayTexts::turnAll() {
    for (;;) {
        DriverRows rows;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || ended_; });
            if (waiting_.empty()) {
                return;
            }
            rows = std::move(waiting_.front());
            waiting_.pop_front();
            changed_.notify_all();
        }
        try {
            turn(rows);
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            waiting_.clear();
            changed_.notify_all();
            return;
        }
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(rows));
    }
}

void DisplayTexts::turn(const DriverRows& rows) {
    std::string value;
    std::size_t begin = 0;
    std::size_t column = 0;
    for (const std::size_t end : rows.ends) {
        value.clear();
        text::appendUtf8(value, rows.units.data() + begin, end - begin);
        text::toDisplayText(kinds_[column], value);
        cells_.append(value);
        begin = end;
        column = column + 1 == kinds_.size() ? 0 : column + 1;
    }
}

}  // namespace odbc::detail
