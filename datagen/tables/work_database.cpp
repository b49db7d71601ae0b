// Writes the empty work database a run copies into place (generation/WorkDatabase.cpp: ensureFile): the tables of
// generation/WorkDatabaseSchema.h, in the write-ahead-log mode every open sets, so no open converts the file.
// Usage: lumio-work-database <output>
#include "generation/WorkDatabaseSchema.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: lumio-work-database <output>\n", stderr);
        return 2;
    }
    const std::string out = argv[1];
    const std::string temp = out + ".new";
    std::remove(temp.c_str());
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    const auto exec = [&ok, db](const char *sql) {
        ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // Pages of 16 KB: a run's commit and the checkpoint at its close make a quarter of the system calls 4 KB pages
    // need, and SQLite reads any page size.
    exec("PRAGMA page_size=16384");
    exec("PRAGMA journal_mode=OFF");
    exec("BEGIN");
    exec(lumio::workDatabaseSchema);
    exec("COMMIT");
    sqlite3_stmt *wal = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &wal, nullptr) == SQLITE_OK &&
         sqlite3_step(wal) == SQLITE_ROW &&
         std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(wal, 0)), "wal") == 0;
    sqlite3_finalize(wal);
    if (!ok)
        std::fprintf(stderr, "lumio-work-database: %s\n", db ? sqlite3_errmsg(db) : "out of memory");
    if (sqlite3_close(db) != SQLITE_OK)
        ok = false;
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        std::remove((temp + suffix).c_str());
    if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
