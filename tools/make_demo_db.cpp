// make_demo_db create DATABASE [EVER_ROWS ETTIFN_ROWS]
//     Creates the demo database (default 100,000 EVER and 150,000 ETTIFN rows).
// make_demo_db dsn DSN_FILE DATABASE
//     Writes a file DSN that reaches DATABASE through the SQLite 3 ODBC driver.
// make_demo_db postgres-dsn DSN_FILE SOCKET_FOLDER
//     Writes a file DSN that reaches the database "quorvast" of the
//     PostgreSQL server listening in SOCKET_FOLDER (scripts/pg_server.sh).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "demo_database.h"
#include "file_dsn.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: make_demo_db create DATABASE [EVER_ROWS ETTIFN_ROWS]\n"
                 "       make_demo_db dsn DSN_FILE DATABASE\n"
                 "       make_demo_db postgres-dsn DSN_FILE SOCKET_FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "create" && (argc == 3 || argc == 5)) {
            demo::DemoSize size;
            if (argc == 5) {
                size.everRows = std::strtoull(argv[3], nullptr, 10);
                size.ettifnRows = std::strtoull(argv[4], nullptr, 10);
            }
            if (size.everRows == 0) {
                return usage();
            }
            demo::createDemoDatabase(argv[2], size);
            std::printf("%s: %llu EVER rows, %llu ETTIFN rows\n", argv[2],
                        static_cast<unsigned long long>(size.everRows),
                        static_cast<unsigned long long>(size.ettifnRows));
            return 0;
        }
        if (command == "dsn" && argc == 4) {
            demo::writeFileDsn(argv[2], std::filesystem::absolute(argv[3]));
            return 0;
        }
        if (command == "postgres-dsn" && argc == 4) {
            demo::writePostgresFileDsn(argv[2], std::filesystem::absolute(argv[3]).string(),
                                       "quorvast");
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_db: %s\n", e.what());
        return 1;
    }
    return usage();
}
