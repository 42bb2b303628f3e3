#include "rows/shown_lately.h"

namespace rows {

ShownLately::ShownLately(const Column& column) : column_(column) {
    using K = text::ValueKind;
    const K kind = column.kind();
    if (kind == K::Date || kind == K::Time || kind == K::Timestamp) {
        slots_.resize(std::size_t{1} << kBits);
    }
}

std::string_view ShownLately::shown(std::size_t row, std::string& scratch) {
    if (slots_.empty() || column_.cell(row) != Cell::Value) {
        return column_.shown(row, scratch);
    }
    const std::int64_t value = column_.whole(row);
    const auto hashed = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ULL;
    Slot& slot = slots_[hashed >> (64 - kBits)];
    if (slot.length != 0 && slot.value == value) {
        return {slot.text.data(), slot.length};
    }
    const std::string_view text = column_.shown(row, scratch);
    if (text.size() < slot.text.size()) {
        slot.value = value;
        slot.length = static_cast<std::uint8_t>(text.size());
        text.copy(slot.text.data(), text.size());
    }
    return text;
}

}  // namespace rows
