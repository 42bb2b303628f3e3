#include "odbc/typed_columns.h"

#include "text/utf.h"

namespace odbc::detail {

void DriverRows::keepValues(std::size_t values) {
    std::size_t doubles = 0;
    for (std::size_t i = 0; i < values; ++i) {
        doubles += isNumber[i];
    }
    ends.resize(values);
    isNumber.resize(values);
    numbers.resize(doubles);
    units.resize(values == 0 ? 0 : ends.back());
}

TypedColumns::TypedColumns(std::vector<rows::Column>& columns)
    : columns_(columns),
      turning_(
          [this](DriverRows& rows) {
              turn(rows);
              spare_.put(std::move(rows));
          },
          2) {}

TypedColumns::~TypedColumns() {
    try {
        finish();
    } catch (...) {
        // Thrown by finish() where it is called; the thread has ended.
    }
}

void TypedColumns::handOn() {
    if (!turning_.put(std::move(filling_))) {
        finish();  // throws the turning's failure
    }
    filling_ = spare_.tryTake().value_or(DriverRows());
    filling_.clear();
}

void TypedColumns::finish() {
    if (!filling_.ends.empty()) {
        turning_.put(std::move(filling_));
        filling_.clear();
    }
    turning_.finish();
}

void TypedColumns::turn(const DriverRows& rows) {
    std::string value;
    std::size_t begin = 0;
    std::size_t column = 0;
    std::size_t number = 0;
    for (std::size_t i = 0; i < rows.ends.size(); ++i) {
        const std::size_t end = rows.ends[i];
        if (rows.isNumber[i] != 0) {
            columns_[column].appendFloat(rows.numbers[number++]);
        } else {
            value.clear();
            text::appendUtf8(value, rows.units.data() + begin, end - begin);
            rows::appendDriverText(columns_[column], value);
        }
        begin = end;
        column = column + 1 == columns_.size() ? 0 : column + 1;
    }
}

}  // namespace odbc::detail
