#include "workflow/workbook_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "files/system_reason.h"
#include "files/text_file.h"
#include "rows/moment.h"
#include "rows/row_set.h"

#ifndef _WIN32
#include <locale.h>
#endif

namespace workflow {
namespace {

constexpr std::size_t kToldEvery = 4096;
// Characters an Excel cell holds.
constexpr std::size_t kLongestText = 32'767;
// Digits a double holds exactly: a longer number stays a text.
constexpr std::size_t kExactDigits = 15;
constexpr std::int64_t kLargestExact = 1'000'000'000'000'000;  // 10^15

// The library prints numbers with the C library's printf: in the operator's
// locale a decimal comma would break the workbook, so this thread prints
// them as C does while it writes. (The Windows build of the library prints
// them by a locale-free routine of its own.)
class CNumbersOnThisThread {
  public:
    CNumbersOnThisThread() {
#ifndef _WIN32
        c_ = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        if (c_) {
            before_ = uselocale(c_);
        }
#endif
    }
    ~CNumbersOnThisThread() {
#ifndef _WIN32
        if (c_) {
            uselocale(before_);
            freelocale(c_);
        }
#endif
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

  private:
#ifndef _WIN32
    locale_t c_ = nullptr;
    locale_t before_ = nullptr;
#endif
};

// The library's words for a failed step, and the system's where it left
// them in errno (a full disk, a file it could not create).
void check(lxw_error error, const char* step) {
    if (error != LXW_NO_ERROR) {
        const int system = errno;
        std::string words =
            std::string("The workbook could not be written (") + step + "): " + lxw_strerror(error);
        if (system != 0) {
            words += " " + files::systemReason(std::error_code(system, std::generic_category()));
        }
        throw std::runtime_error(words);
    }
}

std::size_t digitsIn(std::string_view shown) {
    std::size_t digits = 0;
    bool leading = true;
    for (const char c : shown) {
        if (c == 'E' || c == 'e') {
            break;
        }
        if (c >= '0' && c <= '9') {
            leading = leading && c == '0';
            digits += leading ? 0 : 1;
        }
    }
    return digits;
}

// The decimals of exact digits ("770.11": 2).
int decimalsIn(std::string_view digits) {
    const std::size_t point = digits.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
}

// The first `kLongestText` characters of a UTF-8 text.
std::string_view cutToACell(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kLongestText) {
            return text.substr(0, i);
        }
    }
    return text;
}

// U+FFFE and U+FFFF in UTF-8: characters XML 1.0 does not allow, which
// the library passes through (it escapes the control characters). A reader
// refuses such a workbook, or drops every row after the cell.
constexpr std::string_view kNonCharacters[] = {"\xEF\xBF\xBE", "\xEF\xBF\xBF"};
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// `text` with every such character replaced by U+FFFD (same length); whether
// there was one.
bool replaceNonCharacters(std::string& text) {
    bool replaced = false;
    for (std::size_t at = text.find('\xEF'); at != std::string::npos;
         at = text.find('\xEF', at + 1)) {
        const std::string_view here = std::string_view(text).substr(at, 3);
        if (here == kNonCharacters[0] || here == kNonCharacters[1]) {
            text.replace(at, 3, kReplacement);
            replaced = true;
        }
    }
    return replaced;
}

std::string sheetName(const std::filesystem::path& file, std::size_t sheet) {
    constexpr std::size_t kLongestName = 31;  // Excel's
    std::string stem = files::pathToUtf8(file.stem());
    const std::string number = sheet == 0 ? "" : " (" + std::to_string(sheet + 1) + ")";
    stem.resize(std::min(stem.size(), kLongestName - number.size()));
    return stem + number;
}

class Workbook {
  public:
    // Its temporary files beside the workbook: on the disk it is written to,
    // so that a full disk fails the workbook instead of leaving out rows.
    Workbook(const std::filesystem::path& partial, const std::vector<WorkbookColumn>& columns)
        : tmpdir_(files::pathToUtf8(partial.parent_path().empty() ? std::filesystem::path(".")
                                                                  : partial.parent_path())),
          columns_(columns) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        book_ = workbook_new_opt(files::pathToUtf8(partial).c_str(), &options);
        if (!book_) {
            throw std::runtime_error("The workbook could not be begun.");
        }
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        integer_ = numberFormat("0");
        date_ = numberFormat("dd.mm.yyyy");
        dateTime_ = numberFormat("dd.mm.yyyy hh:mm:ss");
        time_ = numberFormat("hh:mm:ss");
    }
    ~Workbook() {
        if (book_) {
            // Let go of before its close (abandoned, or a step failed): the
            // library closes a sheet's temporary file only as it packs it.
            // Left open, it would stay in the output folder on Windows and
            // hold its disk space until the program ends everywhere.
            for (lxw_worksheet* sheet : sheets_) {
                if (sheet->optimize_tmpfile) {
                    std::fclose(sheet->optimize_tmpfile);
                    sheet->optimize_tmpfile = nullptr;
                    sheet->file = nullptr;
                }
            }
            lxw_workbook_free(book_);
        }
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void setDecimals(std::size_t column, int decimals) {
        if (decimals > 0) {
            decimals_[column] =
                numberFormat("0." + std::string(static_cast<std::size_t>(decimals), '0'));
        } else {
            decimals_[column] = integer_;
        }
    }

    // A new sheet, its header written.
    void beginSheet(const std::string& name, const std::vector<std::string>& names) {
        endSheet();
        sheet_ = workbook_add_worksheet(book_, name.c_str());
        if (!sheet_) {
            throw std::runtime_error("The workbook could not be written (a sheet).");
        }
        sheets_.push_back(sheet_);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            check(worksheet_set_column_pixels(sheet_, col(c), col(c), columns_[c].pixels, nullptr),
                  "column widths");
        }
        worksheet_freeze_panes(sheet_, 1, 0);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            scratch_ = names[c];
            replaceNonCharacters(scratch_);
            check(worksheet_write_string(sheet_, 0, col(c), scratch_.c_str(), header_), "header");
        }
        row_ = 0;
    }

    void writeRow(const rows::RowSet& rows, std::uint32_t setRow) {
        ++row_;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const std::size_t field = columns_[c].field;
            writeCell(col(c), rows.column(field), setRow, c);
        }
    }

    void close() {
        endSheet();
        lxw_workbook* book = std::exchange(book_, nullptr);
        errno = 0;
        check(workbook_close(book), "closing");
    }

    std::size_t textsCut() const { return textsCut_; }
    std::size_t textsMended() const { return textsMended_; }

  private:
    static lxw_col_t col(std::size_t c) { return static_cast<lxw_col_t>(c); }

    lxw_format* numberFormat(const std::string& code) {
        lxw_format* format = workbook_add_format(book_);
        format_set_num_format(format, code.c_str());
        return format;
    }

    // Excel's filter buttons over the header and the rows of the sheet.
    void endSheet() {
        if (sheet_ && !columns_.empty()) {
            check(worksheet_autofilter(sheet_, 0, 0, row_, col(columns_.size() - 1)), "filter");
        }
    }

    void writeText(lxw_col_t c, std::string_view text) {
        const std::string_view kept = cutToACell(text);
        textsCut_ += kept.size() < text.size() ? 1 : 0;
        scratch_.assign(kept);
        textsMended_ += replaceNonCharacters(scratch_) ? 1 : 0;
        check(worksheet_write_string(sheet_, row_, c, scratch_.c_str(), nullptr), "a text");
    }

    void writeNumber(lxw_col_t c, double value, lxw_format* format) {
        check(worksheet_write_number(sheet_, row_, c, value, format), "a number");
    }

    // A cell of the row set as the workbook's own type where Excel holds it
    // whole, else as the text the viewer shows.
    void writeCell(lxw_col_t c, const rows::Column& column, std::uint32_t row, std::size_t at) {
        using K = text::ValueKind;
        switch (column.cell(row)) {
            case rows::Cell::Null:
                return;  // an empty cell
            case rows::Cell::Text:
                writeText(c, column.text(row));
                return;
            case rows::Cell::Value:
                break;
        }
        const K kind = column.kind();
        switch (kind) {
            case K::Integer:
                if (std::int64_t v = column.whole(row); v > -kLargestExact && v < kLargestExact) {
                    writeNumber(c, static_cast<double>(v), integer_);
                    return;
                }
                break;
            case K::Float:
                if (std::isfinite(column.number(row))) {
                    writeNumber(c, column.number(row), nullptr);
                    return;
                }
                break;
            case K::Decimal:
                if (digitsIn(column.text(row)) <= kExactDigits) {
                    writeNumber(c, column.number(row), decimals_[at]);
                    return;
                }
                break;
            case K::Date:
            case K::Time:
            case K::Timestamp:
                if (writeMoment(c, column.whole(row), kind)) {
                    return;
                }
                break;
            case K::Bit:
                // Yes/No as Excel's own TRUE and FALSE (German Excel: WAHR,
                // FALSCH), as Access exports them.
                check(worksheet_write_boolean(sheet_, row_, c, column.whole(row) != 0, nullptr),
                      "a Yes/No");
                return;
            case K::Text:
                break;
        }
        writeText(c, column.shown(row, shown_));
    }

    // A date, a time or both as Excel's; false for a date before 1900, where
    // Excel's dates begin.
    bool writeMoment(lxw_col_t c, std::int64_t moment, text::ValueKind kind) {
        const rows::Fields f = rows::fieldsOf(moment, kind);
        const bool timeAlone = kind == text::ValueKind::Time || rows::onDayZero(moment);
        if (!timeAlone && f.year < 1900) {
            return false;
        }
        lxw_datetime when{timeAlone ? 0 : f.year,
                          timeAlone ? 0 : f.month,
                          timeAlone ? 0 : f.day,
                          f.hour,
                          f.minute,
                          f.second + f.micros / 1e6};
        const bool midnight = moment % rows::kMicrosPerDay == 0;
        lxw_format* format = timeAlone ? time_ : midnight ? date_ : dateTime_;
        check(worksheet_write_datetime(sheet_, row_, c, &when, format), "a date");
        return true;
    }

    std::string tmpdir_;
    std::vector<WorkbookColumn> columns_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<lxw_worksheet*> sheets_;
    lxw_row_t row_ = 0;
    lxw_format* header_ = nullptr;
    lxw_format* integer_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_format* time_ = nullptr;
    std::map<std::size_t, lxw_format*> decimals_;
    std::string scratch_;
    std::string shown_;
    std::size_t textsCut_ = 0;
    std::size_t textsMended_ = 0;
};

}  // namespace

WorkbookWritten exportWorkbook(const rows::RowSet& rows, const std::vector<std::uint32_t>& shown,
                               const std::vector<WorkbookColumn>& columns,
                               const std::filesystem::path& file,
                               const std::function<void(std::size_t)>& written,
                               std::size_t rowsPerSheet) {
    const CNumbersOnThisThread cNumbers;
    files::WholeFileName name(file);
    Workbook book(name.partial(), columns);
    std::vector<std::string> names;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t field = columns[c].field;
        names.push_back(rows.fieldNames()[field]);
        if (rows.kind(field) == text::ValueKind::Decimal) {
            int decimals = 0;
            const rows::Column& values = rows.column(field);
            for (const std::uint32_t row : shown) {
                if (values.cell(row) == rows::Cell::Value) {
                    decimals = std::max(decimals, decimalsIn(values.text(row)));
                }
            }
            book.setDecimals(c, decimals);
        }
    }
    WorkbookWritten told;
    rowsPerSheet = std::max<std::size_t>(rowsPerSheet, 1);
    for (std::size_t i = 0; i < shown.size() || told.sheets == 0; ++i) {
        if (i % rowsPerSheet == 0) {
            book.beginSheet(sheetName(file, told.sheets++), names);
        }
        if (i == shown.size()) {
            break;  // no rows: the header alone
        }
        book.writeRow(rows, shown[i]);
        if (written && (i + 1) % kToldEvery == 0) {
            written(i + 1);
        }
    }
    if (written) {
        written(shown.size());  // then the workbook is packed
    }
    book.close();
    name.putInPlace();
    told.rows = shown.size();
    told.textsCut = book.textsCut();
    told.textsMended = book.textsMended();
    return told;
}

}  // namespace workflow
