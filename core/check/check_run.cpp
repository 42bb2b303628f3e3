#include "check/check_run.h"

#include "check/key_reader.h"
#include "odbc/connection.h"
#include "odbc/error.h"
#include "odbc/query.h"
#include "odbc/snapshot_read.h"

namespace check {
namespace {

ReadProgress reporting(const RunProgress& progress, RunProgress::View view) {
    ReadProgress read;
    read.interval = progress.interval;
    if (progress.reading) {
        read.tick = [&progress, view](std::size_t rows) { progress.reading(view, rows); };
    }
    return read;
}

void readView(odbc::Connection& connection, const std::string& statement, const KeySink& sink,
              const ReadProgress& progress) {
    odbc::Query query;
    query.setDatabase(&connection);
    query.setSql(statement);
    query.open();
    readKeys(query, sink, progress);
}

}  // namespace

CheckResult readAndCompare(const std::string& fileDsn, const RunProgress& progress) {
    odbc::Connection connection;
    connection.setFileDsn(fileDsn);
    Comparison comparison;
    // Both views from one state of the database: a writer that adds an
    // installation to both tables while the check reads adds it to neither.
    odbc::SnapshotRead snapshot(connection);
    // ETTIFN's keys only go into a set: any order of its rows will do, so
    // the database may read them from an index. EVER's rows are listed in
    // the order the view delivers them, so the statement stays the view's.
    readView(connection, "SELECT " + std::string(kKeyColumn) + " FROM " + kEttifnView,
             {[&](std::string_view key) { comparison.addEttifn(key); },
              [&] { comparison.restartEttifn(); }},
             reporting(progress, RunProgress::View::Ettifn));
    readView(
        connection, std::string("SELECT * FROM ") + kEverView,
        {[&](std::string_view key) { comparison.addEver(key); }, [&] { comparison.restartEver(); }},
        reporting(progress, RunProgress::View::Ever));
    snapshot.end();
    connection.close();
    return comparison.finish();
}

}  // namespace check
