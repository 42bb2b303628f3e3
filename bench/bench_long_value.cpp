// bench_long_value [CHARACTERS...]
//
// One over-long value read through the driver: a key of EVERVAL as the check
// reads it (the restart path reads it whole with SQLGetData) and a cell of a
// viewer's query. Prints the seconds for each length (default 100,000,
// 200,000, 400,000 and 1,000,000 characters); twice the length should take
// about twice the time.

#include <cstdio>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "fixture_database.h"
#include "measure.h"
#include "odbc/connection.h"
#include "odbc/query.h"

namespace {

using testing_support::FixtureDatabase;

// A table of three rows whose middle value is `chars` characters long.
std::string tableWithLongValue(const std::string& name, std::size_t chars) {
    return "CREATE TABLE " + name + " (ANLAGE1 TEXT);" + "INSERT INTO " + name + " VALUES ('1');" +
           "INSERT INTO " + name + " VALUES (replace(hex(zeroblob(" + std::to_string(chars / 2) +
           ")), '0', 'x'));" + "INSERT INTO " + name + " VALUES ('3');";
}

double checkSeconds(const FixtureDatabase& db) {
    const double start = bench::now();
    const check::CheckResult result = check::readAndCompare(db.dsnPath(), {});
    const double seconds = bench::secondsSince(start);
    if (result.everCount != 3) {
        throw std::runtime_error("EVER not read whole");
    }
    return seconds;
}

double viewerSeconds(const FixtureDatabase& db, std::size_t chars) {
    odbc::Connection connection;
    connection.setFileDsn(db.dsnPath());
    odbc::Query query;
    query.setDatabase(&connection);
    query.setSql("SELECT * FROM EVERVAL");
    const double start = bench::now();
    query.open();
    query.readToEnd();
    const rows::RowSet rows = query.takeRows();
    const double seconds = bench::secondsSince(start);
    if (rows.text(1, 0).size() != chars) {
        throw std::runtime_error("the long value was not read whole: " +
                                 std::to_string(rows.text(1, 0).size()));
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> lengths;
    for (int i = 1; i < argc; ++i) {
        lengths.push_back(std::stoul(argv[i]));
    }
    if (lengths.empty()) {
        lengths = {100'000, 200'000, 400'000, 1'000'000};
    }
    std::printf("%12s %12s %12s\n", "characters", "check s", "viewer s");
    for (const std::size_t chars : lengths) {
        const FixtureDatabase db(tableWithLongValue("EVERVAL", chars) +
                                 tableWithLongValue("ETTIFNVAL", chars));
        std::printf("%12zu %12.3f %12.3f\n", chars, checkSeconds(db), viewerSeconds(db, chars));
        std::fflush(stdout);
    }
}
