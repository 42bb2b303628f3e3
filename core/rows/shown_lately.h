#pragma once
// A column's texts as shown, for a pass over every row (an export): the
// texts of dates and times made lately are kept, a slot a value, so that a
// day or a time repeated over millions of rows is made into its text once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rows/column.h"

namespace rows {

class ShownLately {
  public:
    explicit ShownLately(const Column& column);

    // As Column::shown.
    std::string_view shown(std::size_t row, std::string& scratch);

  private:
    static constexpr int kBits = 12;
    struct Slot {
        std::int64_t value = 0;
        std::uint8_t length = 0;  // 0: empty
        std::array<char, 31> text{};
    };
    const Column& column_;
    std::vector<Slot> slots_;  // none where the column is no date or time
};

}  // namespace rows
