#pragma once
// A small database made for one test, reached through the real SQLite 3
// ODBC driver by a file DSN "Quorvast.dsn" in the same temporary folder.

#include <filesystem>
#include <string>
#include <vector>

#include "demo_database.h"
#include "temp_dir.h"

namespace testing_support {

class FixtureDatabase {
  public:
    // `sql` creates the tables and rows the test needs.
    explicit FixtureDatabase(const std::string& sql = {}) : dir_("quorvast-db") {
        demo::executeSql(database(), "BEGIN;" + sql + "COMMIT;");
        demo::writeFileDsn(dsn(), database());
    }

    std::filesystem::path folder() const { return dir_.path(); }
    std::filesystem::path database() const { return dir_.path() / "test.db"; }
    std::filesystem::path dsn() const { return dir_.path() / "Quorvast.dsn"; }

    void execute(const std::string& sql) const { demo::executeSql(database(), sql); }

  private:
    TempDir dir_;
};

// SQL that creates a one-column view-like table with the given values; an
// entry "NULL" stands for a NULL value.
inline std::string keyTable(const std::string& name, const std::vector<std::string>& values,
                            const std::string& column = "ANLAGE1") {
    std::string sql = "CREATE TABLE " + name + " (" + column + " TEXT);";
    for (const std::string& v : values) {
        std::string literal = "NULL";
        if (v != "NULL") {
            literal = "'";
            for (char c : v) {
                literal += c;
                if (c == '\'') {
                    literal += '\'';
                }
            }
            literal += "'";
        }
        sql += "INSERT INTO " + name + " VALUES (" + literal + ");";
    }
    return sql;
}

}  // namespace testing_support
