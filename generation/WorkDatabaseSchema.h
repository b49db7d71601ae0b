#pragma once

namespace lumio {

// The tables of a work database, which every open also runs (each table is made only when missing). The
// build also writes the empty database from it (":/data/generation/work_database.dat"), which a run copies into
// place instead of making the file through SQLite.
inline constexpr const char *workDatabaseSchema =
    "CREATE TABLE IF NOT EXISTS GfNameCom (id INTEGER PRIMARY KEY AUTOINCREMENT, \"姓名\" VARCHAR(50), "
    "\"简体笔画\" VARCHAR(50), \"康熙笔画\" VARCHAR(50), \"五行\" VARCHAR(50), \"五格\" VARCHAR(50), "
    "\"三才\" VARCHAR(50), \"评分\" VARCHAR(50), AAAAA VARCHAR(50), BBBBB VARCHAR(50), CCCCC VARCHAR(50), "
    "DDDDD INTEGER, EEEEE TEXT);"
    "CREATE TABLE IF NOT EXISTS WordHs (id INTEGER PRIMARY KEY AUTOINCREMENT, WordHistory TEXT, "
    "AAAAA VARCHAR(50), BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER);"
    "CREATE TABLE IF NOT EXISTS UsWord (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER);"
    "CREATE TABLE IF NOT EXISTS GfAAA (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER);"
    "CREATE TABLE IF NOT EXISTS GfBBB (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER);"
    "CREATE TABLE IF NOT EXISTS GfCCC (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER);";

} // namespace lumio
