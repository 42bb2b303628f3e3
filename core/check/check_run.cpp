#include "check/check_run.h"

#include "check/key_reader.h"

namespace check {

CheckResult readAndCompare(odbc::Query& ever, odbc::Query& ettifn, const RunProgress& progress) {
    Comparison comparison;
    auto reporting = [&progress](RunProgress::View view) {
        ReadProgress read;
        read.interval = progress.interval;
        if (progress.reading) {
            read.tick = [&progress, view](std::size_t rows) { progress.reading(view, rows); };
        }
        return read;
    };
    readKeys(
        ettifn, [&](std::string_view key) { comparison.addEttifn(key); },
        reporting(RunProgress::View::Ettifn));
    readKeys(
        ever, [&](std::string_view key) { comparison.addEver(key); },
        reporting(RunProgress::View::Ever));
    return comparison.finish();
}

}  // namespace check
