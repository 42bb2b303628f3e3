// make_demo_db DATABASE [EVER_ROWS ETTIFN_ROWS] [--dsn FILE]
// Creates the demo database and, with --dsn, a file DSN that reaches it.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "demo_database.h"

int main(int argc, char** argv) {
    std::filesystem::path database;
    std::filesystem::path dsn;
    demo::DemoSize size;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dsn" && i + 1 < argc) {
            dsn = argv[++i];
        } else if (positional == 0) {
            database = arg;
            ++positional;
        } else if (positional == 1) {
            size.everRows = std::strtoull(arg.c_str(), nullptr, 10);
            ++positional;
        } else if (positional == 2) {
            size.ettifnRows = std::strtoull(arg.c_str(), nullptr, 10);
            ++positional;
        }
    }
    if (database.empty() || size.everRows == 0) {
        std::fprintf(stderr, "usage: make_demo_db DATABASE [EVER_ROWS ETTIFN_ROWS] [--dsn FILE]\n");
        return 2;
    }
    try {
        demo::createDemoDatabase(database, size);
        if (!dsn.empty()) {
            demo::writeFileDsn(dsn, std::filesystem::absolute(database));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_demo_db: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %llu EVER rows, %llu ETTIFN rows\n", database.string().c_str(),
                static_cast<unsigned long long>(size.everRows),
                static_cast<unsigned long long>(size.ettifnRows));
    return 0;
}
