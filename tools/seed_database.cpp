// Builds an SQLite database file from an SQL script: seed_database SCRIPT.sql OUTPUT.sqlite
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCRIPT.sql OUTPUT.sqlite\n", argv[0]);
        return 2;
    }
    std::ifstream scriptFile(argv[1]);
    if (!scriptFile) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream script;
    script << scriptFile.rdbuf();

    const std::string output = argv[2];
    // Starts from an empty database, since tables left by an earlier run could make the script's
    // CREATE statements fail; a file that isn't there is fine, as the result is ignored.
    std::remove(output.c_str());
    sqlite3 *database = nullptr;
    if (sqlite3_open_v2(output.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", output.c_str(), sqlite3_errmsg(database));
        // SQLite usually hands back a handle even when opening fails; it holds the message printed
        // above and still has to be closed.
        sqlite3_close(database);
        return 1;
    }
    char *error = nullptr;
    const int result = sqlite3_exec(database, script.str().c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : sqlite3_errstr(result));
        sqlite3_free(error);
        sqlite3_close(database);
        // Statements before the failing one may already be committed, so the half-built file is
        // deleted once its handle is closed.
        std::remove(output.c_str());
        return 1;
    }
    sqlite3_close(database);
    return 0;
}
