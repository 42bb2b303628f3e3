#pragma once
// A throwaway PostgreSQL server for one test: a cluster in a temporary
// folder, listening only on its Unix socket there, with the database
// "quorvast" made from the test's SQL, and a file DSN "Quorvast.dsn" for the
// PostgreSQL Unicode driver in a folder of its own. Stopped and removed
// afterwards. The server is started by scripts/pg_server.sh.

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "file_dsn.h"
#include "temp_dir.h"

namespace testing_support {

class PostgresServer {
  public:
    explicit PostgresServer(const std::string& sql, const std::string& database = "quorvast")
        : server_("quorvast-pg"), dsnFolder_("quorvast-pg-dsn") {
        start();
        psql("postgres", "CREATE DATABASE quorvast;");
        psql("quorvast", sql);
        demo::writePostgresFileDsn(dsn(), server_.path().string(), database);
    }
    ~PostgresServer() {
        if (running_) {
            script("stop");
        }
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The folder that holds Quorvast.dsn.
    std::filesystem::path folder() const { return dsnFolder_.path(); }
    std::filesystem::path dsn() const { return dsnFolder_.path() / "Quorvast.dsn"; }
    std::string dsnPath() const { return dsn().string(); }

    void start() {
        script("start");
        running_ = true;
    }
    // Stops the server at once, as a crash or a power cut would.
    void stop() {
        script("stop");
        running_ = false;
    }

    // Runs SQL in a database through psql; throws when it fails.
    void psql(const std::string& database, const std::string& sql) const {
        const std::string command = scriptCommand("psql") + " -d " + database + " >/dev/null";
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe) {
            throw std::runtime_error("cannot run psql");
        }
        std::fwrite(sql.data(), 1, sql.size(), pipe);
        if (pclose(pipe) != 0) {
            throw std::runtime_error("psql failed on: " + sql.substr(0, 200));
        }
    }

  private:
    std::string scriptCommand(const std::string& verb) const {
        return std::string(QUORVAST_SOURCE_DIR) + "/scripts/pg_server.sh " + verb + " '" +
               server_.path().string() + "'";
    }
    void script(const std::string& verb) const {
        if (std::system(scriptCommand(verb).c_str()) != 0) {
            throw std::runtime_error("pg_server.sh " + verb + " failed");
        }
    }

    TempDir server_;
    TempDir dsnFolder_;
    bool running_ = false;
};

}  // namespace testing_support
