// "Export to Excel" against "TXT-Transfer" of the same view: a viewer's rows
// of nine columns of every kind (texts with leading zeros and umlauts,
// integers, doubles, decimals, dates, date-times, times, NULLs), held as the
// viewer holds them, written once each way; the time and the memory each
// adds at its peak, and the files' sizes; of the workbook's time, how long
// its rows took before it was packed.
//
//   bench_workbook [ROWS...]        (default: 100000 1000000)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "measure.h"
#include "rows/row_set.h"
#include "temp_dir.h"
#include "text/date_time_text.h"
#include "workflow/row_export.h"
#include "workflow/workbook_export.h"

namespace {

// The rows as the program reads them: the texts a driver gives, kept typed.
rows::RowSet viewRows(std::size_t rows) {
    using K = text::ValueKind;
    const std::vector<std::string> names = {"ANLAGE", "VERTRAG", "ZAEHLER", "MENGE", "BETRAG",
                                            "AB",     "ERFASST", "UHRZEIT", "NOTIZ"};
    std::vector<rows::Column> columns;
    for (const K kind : {K::Text, K::Integer, K::Text, K::Float, K::Decimal, K::Date, K::Timestamp,
                         K::Time, K::Text}) {
        columns.emplace_back(kind);
    }
    char buffer[64];
    for (std::size_t i = 0; i < rows; ++i) {
        std::size_t c = 0;
        const auto cell = [&columns, &c](std::string_view value) {
            rows::appendDriverText(columns[c++], value);
        };
        std::snprintf(buffer, sizeof buffer, "%010zu",
                      static_cast<std::size_t>(i * 7919 % 10'000'000'000ULL));
        cell(buffer);
        cell(std::to_string(4'000'000 + i));
        // Printed, not "Z" + ...: GCC 12 warns falsely (-Wrestrict) on that form.
        std::snprintf(buffer, sizeof buffer, "Z%zu", i % 100'000);
        cell(i % 10 == 0 ? "" : buffer);
        std::snprintf(buffer, sizeof buffer, "%zu.%02zu", i % 1000, i % 100);
        cell(buffer);
        std::snprintf(buffer, sizeof buffer, "%zu.%02zu", i % 100'000, i % 7 * 11);
        cell(buffer);
        std::snprintf(buffer, sizeof buffer, "%04zu-%02zu-%02zu", 2000 + i % 25, i % 12 + 1,
                      i % 28 + 1);
        cell(buffer);
        std::snprintf(buffer, sizeof buffer, "%04zu-%02zu-%02zu %02zu:%02zu:%02zu", 2000 + i % 25,
                      i % 12 + 1, i % 28 + 1, i % 24, i % 60, i % 59);
        cell(buffer);
        std::snprintf(buffer, sizeof buffer, "%02zu:%02zu:%02zu", i % 24, i % 60, i % 59);
        cell(buffer);
        std::snprintf(buffer, sizeof buffer, "Zählerwechsel %zu", i);
        cell(buffer);
    }
    return rows::RowSet(names, std::move(columns), "");
}

struct Measured {
    double seconds = 0;
    double peakMiB = 0;
    double fileMiB = 0;
};

template <class Write>
Measured measure(const std::filesystem::path& file, Write&& write) {
    const double before = bench::residentBytes();
    bench::resetPeakResident();
    const double start = bench::now();
    write();
    Measured m;
    m.seconds = bench::secondsSince(start);
    m.peakMiB = (bench::peakResidentBytes() - before) / (1 << 20);
    m.fileMiB = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    text::applyStartupFormats();
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::stoul(argv[i]));
    }
    if (sizes.empty()) {
        sizes = {100'000, 1'000'000};
    }
    std::printf("%10s %10s %9s %9s %10s %9s %9s %9s %7s\n", "rows", "TXT s", "peak MiB", "file MiB",
                "xlsx s", "(rows s)", "peak MiB", "file MiB", "ratio");
    for (const std::size_t rows : sizes) {
        const rows::RowSet view = viewRows(rows);
        std::vector<std::size_t> columns;
        std::vector<workflow::WorkbookColumn> workbookColumns;
        for (std::size_t c = 0; c < view.fieldCount(); ++c) {
            columns.push_back(c);
            workbookColumns.push_back({c, 100});
        }
        std::vector<std::uint32_t> shown(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            shown[i] = static_cast<std::uint32_t>(i);
        }
        testing_support::TempDir out;
        const Measured txt = measure(
            out / "view.txt", [&] { workflow::exportRows(view, columns, out / "view.txt"); });
        double rowsWritten = 0;
        const double begun = bench::now();
        const Measured xlsx = measure(out / "view.xlsx", [&] {
            workflow::exportWorkbook(view, shown, workbookColumns, out / "view.xlsx",
                                     [&](std::size_t written) {
                                         if (written == rows) {
                                             rowsWritten = bench::secondsSince(begun);
                                         }
                                     });
        });
        std::printf("%10zu %10.2f %9.1f %9.1f %10.2f %9.2f %9.1f %9.1f %7.2f\n", rows, txt.seconds,
                    txt.peakMiB, txt.fileMiB, xlsx.seconds, rowsWritten, xlsx.peakMiB, xlsx.fileMiB,
                    xlsx.seconds / txt.seconds);
        std::fflush(stdout);
    }
}
