// bench_check DATABASE|DSN_FILE [--sample N] [--repeat N]
//
// DATABASE is a SQLite demo database (reached through a file DSN written
// for it); a file ending in ".dsn" is used as it stands, e.g. one for the
// PostgreSQL demo database (scripts/postgres_demo.sh).
//
// Measures on one demo database, each in a process of its own:
//   a  floor: the key column of "SELECT *" of both views, read with a bare
//      block-fetch loop in auto-commit mode, the keys kept
//   l  the limit of a check that lists EVER in its view's order: EVER's
//      "SELECT *" and ETTIFN's key column, read so, one after the other
//   b  the program's start-up (connect, probe, open both source queries)
//      and its whole first check: read both, compare, fill the grid, write
//      both files
//   r  a repeated check in the same process, the views read afresh
//   c  a row-by-row SQLGetData reader of the same statements as a
//   d  the same anti-join done by the database through ODBC
//   e  the nested loop of the plain design on a sample, extrapolated
// and prints seconds, peak memory (bytes per key for b and r) and the
// ratios b/a, r/a, b/l, r/l, c/a, d/b, e/b.

#include <sql.h>
#include <sqlext.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "check/check_run.h"
#include "check/result_grid.h"
#include "demo_database.h"
#include "files/text_file.h"
#include "measure.h"
#include "text/date_time_text.h"
#include "text/large_blocks.h"
#include "text/trim.h"
#include "text/utf.h"
#include "workflow/check_steps.h"
#include "workflow/database.h"

namespace {

const char* kEver = "SELECT * FROM EVERVAL";
const char* kEttifn = "SELECT * FROM ETTIFNVAL";

// The raw ODBC handles of one connection, for the loops that bypass our layer.
struct Raw {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    explicit Raw(const std::string& dsn) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        const std::string cs = "FILEDSN=" + dsn;
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0,
                                            nullptr, SQL_DRIVER_NOPROMPT))) {
            throw std::runtime_error("connect failed");
        }
    }
    ~Raw() {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    SQLHSTMT execute(const char* sql) {
        SQLHSTMT stmt;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS))) {
            throw std::runtime_error(std::string("execute failed: ") + sql);
        }
        return stmt;
    }
};

// The floor: bound wide column, block cursor, the values kept as they come.
std::size_t blockFetch(Raw& raw, const char* sql, text::TextList& keys) {
    SQLHSTMT stmt = raw.execute(sql);
    const std::size_t rows = 1024;
    const std::size_t stride = 256;
    std::vector<SQLWCHAR> values(rows * stride);
    std::vector<SQLLEN> indicators(rows);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLBindCol(stmt, 1, SQL_C_WCHAR, values.data(), stride * sizeof(SQLWCHAR), indicators.data());
    std::string key;
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        for (SQLULEN i = 0; i < fetched; ++i) {
            key.clear();
            if (indicators[i] > 0) {
                text::appendUtf8(key, reinterpret_cast<const char16_t*>(&values[i * stride]),
                                 static_cast<std::size_t>(indicators[i]) / sizeof(SQLWCHAR));
            }
            keys.append(key);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return keys.size();
}

std::vector<std::string> rowByRow(Raw& raw, const char* sql) {
    SQLHSTMT stmt = raw.execute(sql);
    std::vector<std::string> keys;
    SQLWCHAR buffer[256];
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        SQLLEN indicator = 0;
        SQLGetData(stmt, 1, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        std::string key;
        if (indicator > 0) {
            text::appendUtf8(key, reinterpret_cast<const char16_t*>(buffer),
                             static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
        }
        keys.emplace_back(text::trim(key));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return keys;
}

// One check as "Check" runs it: open the sources, read and compare, close
// the database, fill the grid, write both files. Returns the keys read.
std::size_t checkOnce(workflow::Database& db, int& listed) {
    workflow::openSourcesForCheck(db);
    check::CheckResult result = workflow::readViews(db, {});
    check::ResultGrid grid;
    grid.beginRun();
    workflow::listMissing(grid, result.ever, result.missing);
    const auto folder = std::filesystem::temp_directory_path() / "quorvast-bench";
    std::filesystem::create_directories(folder);
    workflow::writeRunFiles(grid, text::currentDateTimeText(), text::currentDateTimeText(),
                            files::pathToUtf8(folder) + "/");
    listed = grid.diffCount();
    return result.ever.size() + result.ettifn.size();
}

// Peak resident bytes of this process so far, per key read.
double peakBytesPerKey(std::size_t keys) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(keys);
}

int child(const std::string& mode, const std::string& dsn, std::size_t sample) {
    const double start = bench::now();
    if (mode == "a") {
        Raw raw(dsn);
        text::TextList ever, ettifn;
        const std::size_t e = blockFetch(raw, kEver, ever);
        const std::size_t t = blockFetch(raw, kEttifn, ettifn);
        std::printf("%.3f rows %zu+%zu\n", bench::secondsSince(start), e, t);
    } else if (mode == "l" || mode == "t") {
        // "t": the same with a second, idle thread in the process, as every
        // window process has one: then each of SQLite's mutexes is a real
        // atomic operation instead of glibc's single-thread shortcut.
        std::promise<void> done;
        std::thread idle;
        if (mode == "t") {
            idle = std::thread([waiting = done.get_future()]() mutable { waiting.wait(); });
        }
        Raw raw(dsn);
        text::TextList ever, ettifn;
        const std::size_t e = blockFetch(raw, kEver, ever);
        const std::size_t t = blockFetch(raw, "SELECT ANLAGE1 FROM ETTIFNVAL", ettifn);
        std::printf("%.3f rows %zu+%zu\n", bench::secondsSince(start), e, t);
        if (idle.joinable()) {
            done.set_value();
            idle.join();
        }
    } else if (mode == "b" || mode == "r") {
        text::applyStartupFormats();
        workflow::Database db;
        if (const auto failure = db.DBexists(dsn)) {
            throw std::runtime_error(failure->words);
        }
        db.openSourcesAtStartUp();
        int listed = 0;
        std::size_t keys = checkOnce(db, listed);
        if (mode == "r") {
            const double again = bench::now();
            keys = checkOnce(db, listed);
            std::printf("%.3f listed %d, %.0f bytes per key at the peak\n",
                        bench::secondsSince(again), listed, peakBytesPerKey(keys));
        } else {
            std::printf("%.3f listed %d, %.0f bytes per key at the peak\n",
                        bench::secondsSince(start), listed, peakBytesPerKey(keys));
        }
    } else if (mode == "c") {
        Raw raw(dsn);
        const auto e = rowByRow(raw, kEver);
        const auto t = rowByRow(raw, kEttifn);
        std::printf("%.3f rows %zu+%zu\n", bench::secondsSince(start), e.size(), t.size());
    } else if (mode == "d") {
        Raw raw(dsn);
        // EVER's number compared as text, so that the join can use an index.
        text::TextList missing;
        const std::size_t listed = blockFetch(
            raw,
            "SELECT e.ANLAGE1 FROM EVERVAL e LEFT JOIN ETTIFNVAL t ON CAST(e.ANLAGE1 AS TEXT) = "
            "t.ANLAGE1 WHERE t.ANLAGE1 IS NULL",
            missing);
        std::printf("%.3f listed %zu (untrimmed, NULLs included)\n", bench::secondsSince(start),
                    listed);
    } else if (mode == "e") {
        Raw raw(dsn);
        text::TextList ever, ettifn;
        blockFetch(raw, kEver, ever);
        blockFetch(raw, kEttifn, ettifn);
        const std::size_t everCount = ever.size();
        const std::size_t ettifnCount = ettifn.size();
        // The plain design: every EVER entry against every ETTIFN entry, each
        // trimmed again, no early exit.
        const double loopStart = bench::now();
        std::size_t found = 0;
        for (std::size_t i = 0; i < sample && i < ever.size(); ++i) {
            const std::string_view e = text::trim(ever[i]);
            bool hit = false;
            for (std::size_t j = 0; j < ettifnCount; ++j) {
                if (text::trim(ettifn[j]) == e) {
                    hit = true;
                }
            }
            found += hit;
        }
        const double perEntry = bench::secondsSince(loopStart) / double(sample);
        std::printf("%.3f extrapolated from %zu entries x %zu (%zu found)\n",
                    perEntry * double(everCount), sample, ettifnCount, found);
    } else {
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--mode") {
        text::keepLargeBlocksMapped();  // as the program's main() does
        return child(args[1], args[2], args.size() > 3 ? std::stoul(args[3]) : 20);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: bench_check DATABASE|DSN_FILE [--sample N] [--repeat N]\n");
        return 2;
    }
    const std::filesystem::path database = std::filesystem::absolute(args[0]);
    std::size_t sample = 20;
    int repeat = 3;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--sample" && i + 1 < args.size()) {
            sample = std::stoul(args[++i]);
        } else if (args[i] == "--repeat" && i + 1 < args.size()) {
            repeat = std::stoi(args[++i]);
        }
    }
    std::filesystem::path dsn = database;
    if (database.extension() != ".dsn") {
        dsn = std::filesystem::temp_directory_path() / "quorvast-bench.dsn";
        demo::writeFileDsn(dsn, database);
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::printf("database %s, best of %d runs\n", database.string().c_str(), repeat);
    const char* labels[] = {"a floor (bare block fetch)",  "l ordered-read limit",
                            "b start-up and first check",  "r repeated check",
                            "c row-by-row SQLGetData",     "d anti-join in the database",
                            "e nested loop (extrapolated)"};
    std::vector<bench::Figures> f;
    const char* modes[] = {"a", "l", "b", "r", "c", "d", "e"};
    for (int i = 0; i < 7; ++i) {
        // The best of `repeat` runs: this machine's noise only ever adds time.
        bench::Figures best;
        for (int r = 0; r < (i == 6 ? 1 : repeat); ++r) {
            bench::Figures run =
                bench::runChild(self, modes[i], {dsn.string(), std::to_string(sample)});
            if (r == 0 || run.seconds < best.seconds) {
                best = run;
            }
        }
        f.push_back(best);
        std::printf("%-32s %10.2f s  %8.0f MiB  %s\n", labels[i], f.back().seconds,
                    f.back().peakMiB, f.back().detail.c_str());
        std::fflush(stdout);
    }
    std::printf("b/a %.3f   r/a %.3f   b/l %.3f   r/l %.3f   c/a %.2f   d/b %.2f   e/b %.0f\n",
                f[2].seconds / f[0].seconds, f[3].seconds / f[0].seconds,
                f[2].seconds / f[1].seconds, f[3].seconds / f[1].seconds,
                f[4].seconds / f[0].seconds, f[5].seconds / f[2].seconds,
                f[6].seconds / f[2].seconds);
    return 0;
}
