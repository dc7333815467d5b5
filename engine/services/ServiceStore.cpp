/*
 * Keeps scores and keyed values in memory and mirrors them to a SQLite file when one is usable.
 * Open checks the file, sets up its tables and write statements, and loads the saved rows into
 * memory_. After that, reads use memory alone, and writes go to memory first and then to the file.
 * A null db_ means memory only: Open returns such a store for an unusable file, and Failed
 * switches to it after a write error.
 */
#include "engine/services/ServiceStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void MemoryServiceStore::AddScore(const std::string& board, const ScoreEntry& entry) {
    scores_[board].push_back(entry);
}

std::vector<ScoreEntry> MemoryServiceStore::BestScores(const std::string& board, int count) const {
    const auto it = scores_.find(board);
    // Refusing counts of zero and below also protects the cast further down, where a negative
    // count would become a huge size.
    if (it == scores_.end() || count <= 0) return {};
    std::vector<ScoreEntry> out = it->second;
    // The sort has to be stable to keep equal scores in report order: 50, 70, 50 with a count of 2
    // gives 70 and then the earlier 50.
    std::stable_sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    if (out.size() > static_cast<std::size_t>(count)) out.resize(static_cast<std::size_t>(count));
    return out;
}

std::optional<std::string> MemoryServiceStore::Value(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// The file's connection and its statements, prepared once.
struct SqliteServiceStore::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* addScore = nullptr;
    sqlite3_stmt* setValue = nullptr;
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones. Finalizing null does nothing, so a Db that was only partly set up is
    // released the same way.
    ~Db() {
        sqlite3_finalize(addScore);
        sqlite3_finalize(setValue);
        if (db) sqlite3_close(db);
    }
};

namespace {

constexpr int kApplicationId = 0x506c5376;  // "PlSv": a services database of this game

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A NULL column becomes an empty string. The text is copied at once, since SQLite's pointer is
// good only until the statement steps on or is finalized.
std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

std::unique_ptr<SqliteServiceStore> SqliteServiceStore::Open(const std::filesystem::path& file) {
    auto db = std::make_unique<Db>();
    std::string problem;
    if (sqlite3_open_v2(file.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite normally hands back a connection even when opening fails, which is where the
        // message comes from; the destructor of Db closes it.
        problem = db->db ? sqlite3_errmsg(db->db) : "out of memory";
    } else {
        // Waits up to 200 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db->db, 200);
        sqlite3_stmt* id = nullptr;
        // -1 means the value could not be read. SQLite reads the file lazily, so a file that is no
        // database passes the open and fails at these queries.
        int appId = -1;
        if (sqlite3_prepare_v2(db->db, "PRAGMA application_id", -1, &id, nullptr) == SQLITE_OK &&
            sqlite3_step(id) == SQLITE_ROW)
            appId = sqlite3_column_int(id, 0);
        sqlite3_finalize(id);
        sqlite3_stmt* tables = nullptr;
        int tableCount = -1;
        if (sqlite3_prepare_v2(db->db, "SELECT count(*) FROM sqlite_master", -1, &tables, nullptr) == SQLITE_OK &&
            sqlite3_step(tables) == SQLITE_ROW)
            tableCount = sqlite3_column_int(tables, 0);
        sqlite3_finalize(tables);
        // These checks come before the first statement that writes, so a foreign file is left as
        // it was. A new file has id 0 and 0 tables and goes on to be set up; id 0 with 3 tables is
        // turned away.
        if (appId < 0 || tableCount < 0) {
            problem = "not a database";
        } else if (appId != kApplicationId && tableCount > 0) {
            problem = "another program's database";
        } else if (!Exec(db->db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;") ||
                   !Exec(db->db,
                         "BEGIN IMMEDIATE;"
                         "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, "
                         "  score INTEGER NOT NULL, at INTEGER NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS service_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "PRAGMA application_id = 1349276534;"
                         "COMMIT;") ||
                   sqlite3_prepare_v2(db->db, "INSERT INTO scores (board, player, score, at) VALUES (?, ?, ?, ?)", -1,
                                      &db->addScore, nullptr) != SQLITE_OK ||
                   sqlite3_prepare_v2(db->db, "INSERT OR REPLACE INTO service_values (key, value) VALUES (?, ?)", -1,
                                      &db->setValue, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db->db);
        }
    }
    // The SQL text has to spell the id out in decimal, so the build stops if the two ever differ.
    static_assert(kApplicationId == 1349276534);
    if (!problem.empty()) {
        spdlog::warn("services: cannot use '{}' ({}); scores and answers of this run are not kept", file.string(),
                     problem);
        // The caller gets a working store, never null. Leaving here also destroys db, and closing
        // the connection rolls back a setup transaction that failed midway.
        return std::unique_ptr<SqliteServiceStore>(new SqliteServiceStore(nullptr));
    }
    auto store = std::unique_ptr<SqliteServiceStore>(new SqliteServiceStore(nullptr));
    // Everything is read once; reads are served from memory, writes go to both.
    sqlite3_stmt* s = nullptr;
    // Row order restores the order of reporting, which BestScores needs to rank equal scores from
    // earlier runs. Rows go directly into memory_, so loading writes nothing back to the file.
    if (sqlite3_prepare_v2(db->db, "SELECT board, player, score, at FROM scores ORDER BY rowid", -1, &s, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            store->memory_.AddScore(Column(s, 0), {Column(s, 1), sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)});
    sqlite3_finalize(s);
    s = nullptr;
    if (sqlite3_prepare_v2(db->db, "SELECT key, value FROM service_values", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) store->memory_.SetValue(Column(s, 0), Column(s, 1));
    sqlite3_finalize(s);
    store->db_ = std::move(db);
    return store;
}

SqliteServiceStore::SqliteServiceStore(std::unique_ptr<Db> db) : db_(std::move(db)) {}
// Defined here because destroying the unique_ptr needs the complete Db, which the header only
// declares.
SqliteServiceStore::~SqliteServiceStore() = default;

// Needs an open db_, and reads the error text before the reset closes the connection. The reset
// also frees the prepared statements, so callers do this last and must not use their statement
// pointer afterwards.
void SqliteServiceStore::Failed(const char* what) {
    spdlog::warn("services: {} failed ({}); this run's later records stay in memory", what, sqlite3_errmsg(db_->db));
    db_.reset();
}

void SqliteServiceStore::AddScore(const std::string& board, const ScoreEntry& entry) {
    // Memory comes first, so the score counts in this run even if the file write fails.
    memory_.AddScore(board, entry);
    if (!db_) return;
    sqlite3_stmt* s = db_->addScore;
    // A statement that has been stepped accepts no new bindings until it is reset.
    sqlite3_reset(s);
    // SQLITE_TRANSIENT has SQLite copy the text, so the long-lived statement never keeps a pointer
    // into the caller's string.
    sqlite3_bind_text(s, 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, entry.player.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, entry.score);
    sqlite3_bind_int64(s, 4, entry.unixTime);
    // No transaction is open around the insert, so it is committed by the time the step returns
    // SQLITE_DONE.
    if (sqlite3_step(s) != SQLITE_DONE) Failed("saving a score");
}

std::vector<ScoreEntry> SqliteServiceStore::BestScores(const std::string& board, int count) const {
    return memory_.BestScores(board, count);
}

std::optional<std::string> SqliteServiceStore::Value(const std::string& key) const { return memory_.Value(key); }

void SqliteServiceStore::SetValue(const std::string& key, const std::string& value) {
    memory_.SetValue(key, value);
    if (!db_) return;
    sqlite3_stmt* s = db_->setValue;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    // The statement replaces the row with the same key, so the file keeps one value per key, just
    // as the map does.
    if (sqlite3_step(s) != SQLITE_DONE) Failed("saving a value");
}

}  // namespace eng
