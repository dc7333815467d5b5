#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours in the SQLite header ("PLNK"); a file without it is not our database.
constexpr int kApplicationId = 0x504C4E4B;
// The layout below. A file with any other version is not one this build can read.
constexpr int kSchemaVersion = 1;
// Compared verbatim with the stored schema: SQLite keeps the CREATE text as written. STRICT with ANY
// keeps each value's type exactly as bound (INTEGER or TEXT), which is what tells an int from a text.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

// The companions SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

enum class Outcome {
    Ok,
    Unsound,      // not a sound database of ours: set it aside
    Unavailable,  // cannot be used now (locked, disk full, no folder): leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return std::string(buf, n);
}

// Makes an added folder entry durable: fsync of the folder that holds it.
void SyncFolder(const fs::path& folder) {
#if defined(__unix__) || defined(__APPLE__)
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

// Creates `folder` and its missing parents; each new folder's entry is synced into its parent, so a
// power cut right after the first save does not lose the folder the save is in.
bool CreateFolders(const fs::path& folder, std::string& error) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !Exists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::error_code ec;
        fs::create_directory(*it, ec);
        if (ec) {
            error = "cannot create the folder " + it->string() + ": " + ec.message();
            return false;
        }
        SyncFolder(it->parent_path());
    }
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

std::string Describe(sqlite3* db, int rc) {
    std::string what = fmt::format("{} (SQLite code {})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
    if (const int e = db ? sqlite3_system_errno(db) : 0; e != 0 && (rc & 0xff) == SQLITE_CANTOPEN)
        what += ": " + std::error_code(e, std::generic_category()).message();
    return what;
}

// What a failed SQLite call on an existing file says about that file. Only a file that SQLite has
// read and found not to be a database is unsound; one it cannot open (no permission, a folder where
// its journal belongs, a read-only or full volume) may hold sound saved state and is left alone.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Unsound;
        default:  // CANTOPEN, BUSY, LOCKED, READONLY, FULL, IOERR, NOMEM, PERM ...
            return Outcome::Unavailable;
    }
}

// Whether a failed commit may go through once the journal has been checkpointed and truncated.
bool OutOfSpace(int rc) { return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR; }

// `file` as an SQLite URI (absolute, with the characters URIs reserve escaped).
std::string FileUri(const fs::path& file, const char* query) {
    std::error_code ec;
    fs::path abs = fs::absolute(file, ec);
    if (ec) abs = file;
    std::string uri = "file:";
    for (const unsigned char c : abs.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri + "?" + query;
}

// One prepared statement, finalised with its owner.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(s); }
};

struct Handle {
    sqlite3* db = nullptr;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { sqlite3_close(db); }
};

}  // namespace

namespace detail {

struct SqliteConnection {
    Handle handle;  // declared first: closed after every statement below is finalised
    Statement begin, commit, rollback, upsert;

    sqlite3* db() const { return handle.db; }

    int Prepare(const char* sql, Statement& st) const {
        return sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &st.s, nullptr);
    }

    // Runs a statement to its end; the statement is left reset and unbound for its next use.
    static int Run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        while (rc == SQLITE_ROW) rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Runs SQL of our own, never holding outside input.
    int Exec(const std::string& sql) const {
        return sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, nullptr);
    }

    // The first column of the first row of a query of our own, as text (nothing when no row).
    int QueryText(const char* sql, std::optional<std::string>& out) const {
        out.reset();
        Statement st;
        int rc = Prepare(sql, st);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st.s);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
            out = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)))
                       : std::string();
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Upsert(const std::string& key, const PreferenceValue& value) const {
        sqlite3_bind_text(upsert.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsert.s, 2, *i);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert.s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return Run(upsert.s);
    }
};

}  // namespace detail

namespace {

using Connection = detail::SqliteConnection;
using Values = std::vector<std::pair<std::string, PreferenceValue>>;

// Checks an existing file before anything writes to it: ours, sound, and of the layout we know.
Attempt CheckExisting(const Connection& c, const fs::path& file) {
    std::optional<std::string> text;
    int rc = c.QueryText("PRAGMA application_id", text);
    if (rc != SQLITE_OK) return {Classify(rc), Describe(c.db(), rc)};
    if (text != std::to_string(kApplicationId)) {
        std::error_code ec;
        const bool empty = fs::file_size(file, ec) == 0 && !ec;
        return {Outcome::Unsound, empty ? "the file is empty" : "not a preference database of this game"};
    }
    rc = c.QueryText("PRAGMA quick_check", text);
    if (rc != SQLITE_OK) return {Classify(rc), Describe(c.db(), rc)};
    if (text != "ok") {
        std::string what = text.value_or("no result from the check");
        std::replace(what.begin(), what.end(), '\n', ' ');
        if (what.size() > 160) what = what.substr(0, 160) + "...";
        return {Outcome::Unsound, "damaged: " + what};
    }
    rc = c.QueryText("PRAGMA user_version", text);
    if (rc != SQLITE_OK) return {Classify(rc), Describe(c.db(), rc)};
    if (text != std::to_string(kSchemaVersion))
        return {Outcome::Unsound, "unknown layout version " + text.value_or("?")};
    rc = c.QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'", text);
    if (rc != SQLITE_OK) return {Classify(rc), Describe(c.db(), rc)};
    if (text != kCreateTable) return {Outcome::Unsound, "unexpected tables"};
    return {};
}

// Reads every row into `values`. A value of a type this store never writes reads as missing.
int LoadAll(const Connection& c, const fs::path& file, Values& values) {
    Statement all;
    int rc = c.Prepare("SELECT key, value FROM preferences", all);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all.s, 0)));
        const int type = sqlite3_column_type(all.s, 1);
        const sqlite3_int64 i = type == SQLITE_INTEGER ? sqlite3_column_int64(all.s, 1) : 0;
        if (type == SQLITE_INTEGER && i >= std::numeric_limits<std::int32_t>::min() &&
            i <= std::numeric_limits<std::int32_t>::max()) {
            values.emplace_back(
                std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                std::forward_as_tuple(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(i)));
        } else if (type == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
            const auto n = static_cast<std::size_t>(sqlite3_column_bytes(all.s, 1));
            values.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                std::forward_as_tuple(std::in_place_type<std::string>, t ? t : "", n));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0)
        spdlog::info("preferences: {} values of unknown type in {} read as missing", skipped, file.string());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens the existing `file` as our database. `values` receives its contents once it has passed the
// checks, even when it then turns out unusable (read-only, locked); only Ok gives a connection.
Attempt Connect(const fs::path& file, SqlitePreferenceStore::Sync sync, std::unique_ptr<Connection>& out,
                Values& values) {
    out.reset();
    values.clear();
    std::error_code ec;
    if (fs::is_directory(file, ec)) return {Outcome::Unsound, "a folder is in its place"};
    for (const char* suffix : kCompanions) {
        const fs::path companion = WithSuffix(file, suffix);
        const fs::file_type type = fs::symlink_status(companion, ec).type();
        if (!ec && type != fs::file_type::not_found && type != fs::file_type::regular)
            return {Outcome::Unavailable, "something other than a file is where its journal " +
                                              companion.filename().string() + " belongs"};
    }

    auto c = std::make_unique<Connection>();
    const auto failed = [&](int rc) { return Attempt{Classify(rc), Describe(c->db(), rc)}; };
    // No SQLITE_OPEN_CREATE: the file exists, and if it vanished meanwhile an empty one must not appear.
    int rc = sqlite3_open_v2(file.c_str(), &c->handle.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // A file from outside is data, not code: no schema-defined functions, no writes to the schema.
    sqlite3_db_config(c->db(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
    sqlite3_db_config(c->db(), SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
    // Nothing is written before the checks pass, so a file that is not ours is set aside as it was
    // found. Closing would otherwise checkpoint a "-wal" found beside it into it and delete that.
    sqlite3_db_config(c->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    Attempt check = CheckExisting(*c, file);
    if (check.outcome != Outcome::Ok) return check;
    if ((rc = LoadAll(*c, file, values)) != SQLITE_OK) {
        values.clear();
        return failed(rc);
    }
    sqlite3_db_config(c->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    if (sqlite3_db_readonly(c->db(), "main") == 1)
        return {Outcome::Unavailable, "the file cannot be written"};

    std::optional<std::string> mode;
    if ((rc = c->QueryText("PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return failed(rc);
    if (mode != "wal")  // a file system without shared memory: the rollback journal is durable too
        spdlog::info("preferences: {} uses journal mode {}", file.string(), mode.value_or("?"));
    rc = c->Exec(sync == SqlitePreferenceStore::Sync::Full ? "PRAGMA synchronous = FULL"
                                                           : "PRAGMA synchronous = NORMAL");
    // The journal is cut back to this size whenever a checkpoint has copied it into the database, so
    // the store stays a few pages on disk instead of keeping the largest journal it ever had.
    if (rc == SQLITE_OK) rc = c->Exec("PRAGMA journal_size_limit = 262144");
    if (rc != SQLITE_OK) return failed(rc);

    if ((rc = c->Prepare("BEGIN IMMEDIATE", c->begin)) != SQLITE_OK ||
        (rc = c->Prepare("COMMIT", c->commit)) != SQLITE_OK ||
        (rc = c->Prepare("ROLLBACK", c->rollback)) != SQLITE_OK ||
        (rc = c->Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                         c->upsert)) != SQLITE_OK)
        return failed(rc);
    out = std::move(c);
    return {};
}

// Reads a sound database of ours that cannot be opened for writing (a read-only folder or volume, a
// full one): first as an ordinary reader, then, when even that needs a write (WAL mode wants its
// shared-memory file), as an unchanging file, which reads the database without its journal.
// `values` receives its contents; a note says how it was read.
bool ReadOnly(const fs::path& file, Values& values, std::string& note) {
    values.clear();
    for (const char* query : {"mode=ro", "immutable=1"}) {
        Connection c;
        const std::string uri = FileUri(file, query);
        int rc = sqlite3_open_v2(uri.c_str(), &c.handle.db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                 nullptr);
        if (rc != SQLITE_OK) continue;
        sqlite3_db_config(c.db(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
        sqlite3_db_config(c.db(), SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
        if (CheckExisting(c, file).outcome != Outcome::Ok) continue;
        if (LoadAll(c, file, values) != SQLITE_OK) {
            values.clear();
            continue;
        }
        std::error_code ec;
        const bool journal = fs::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec;
        note = std::string(query) == "mode=ro" || !journal
                   ? "read as it stands"
                   : "read without its journal, so the last writes before it became read-only may be missing";
        return true;
    }
    return false;
}

// Makes an empty database of ours at `file`, which must not exist. It is built complete under a
// scratch name and renamed into place, so a process killed meanwhile leaves no half-made file behind
// to be mistaken for a damaged one.
Attempt Create(const fs::path& file) {
    const fs::path scratch = WithSuffix(file, ".new");
    std::error_code ec;
    // What an interrupted creation left: never held saved state.
    fs::remove(scratch, ec);
    for (const char* c : kCompanions) fs::remove(WithSuffix(scratch, c), ec);
    {
        Handle h;
        int rc = sqlite3_open_v2(
            scratch.c_str(), &h.db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(
                h.db,
                fmt::format("PRAGMA synchronous = FULL; BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; "
                            "PRAGMA user_version = {}; COMMIT",
                            kCreateTable, kApplicationId, kSchemaVersion)
                    .c_str(),
                nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return {Outcome::Unavailable, "cannot create " + scratch.string() + ": " + Describe(h.db, rc)};
        rc = sqlite3_close(h.db);
        h.db = nullptr;
        if (rc != SQLITE_OK)
            return {Outcome::Unavailable, "cannot create " + scratch.string() + ": " + Describe(nullptr, rc)};
    }
    fs::rename(scratch, file, ec);
    if (ec) return {Outcome::Unavailable, "cannot rename " + scratch.string() + ": " + ec.message()};
    SyncFolder(file.parent_path());
    return {};
}

// Renames the database and its companions to "<name>.corrupt-<stamp>[.<n>]" (companions keep their
// suffix after that name, so the set can still be opened together). Returns the new name, or nothing
// (with `error` set) when a rename failed; nothing is ever deleted.
std::optional<fs::path> SetAside(const fs::path& file, std::string& error) {
    const std::string stamp = UtcStamp();
    fs::path target;
    for (int n = 0;; ++n) {
        target = WithSuffix(file, ".corrupt-" + stamp + (n ? "." + std::to_string(n) : std::string()));
        bool taken = Exists(target);
        for (const char* c : kCompanions) taken = taken || Exists(WithSuffix(target, c));
        if (!taken) break;
    }
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            error = "cannot rename " + file.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    for (const char* c : kCompanions) {
        const fs::path companion = WithSuffix(file, c);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(target, c), ec);
        if (ec) {
            error = "cannot rename " + companion.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    SyncFolder(file.parent_path());
    return target;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file, Sync sync) {
    std::unique_ptr<Connection> conn;
    Values values;
    const auto memoryOnly = [&](const std::string& why) {
        spdlog::warn("preferences: {}: {}; this run's progress will not be saved", file.string(), why);
        auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, nullptr));
        for (auto& [k, v] : values) store->Load(std::move(k), std::move(v));
        store->failing_ = true;  // warned here; writes stay quiet
        return store;
    };

    std::string error;
    if (!CreateFolders(file.parent_path(), error)) return memoryOnly(error);

    std::string setAsideNote;
    Attempt attempt;
    if (!Exists(file)) {
        // Companions without their database would be replayed into the fresh one: move them away.
        bool stray = false;
        for (const char* c : kCompanions) stray = stray || Exists(WithSuffix(file, c));
        if (stray) {
            const auto target = SetAside(file, error);
            if (!target) return memoryOnly(error);
            setAsideNote = "journal files without their database set aside as " + target->string();
        }
        attempt = Create(file);
    }
    if (attempt.outcome == Outcome::Ok) attempt = Connect(file, sync, conn, values);
    if (attempt.outcome == Outcome::Unsound) {
        conn.reset();  // closed before it is renamed
        const auto target = SetAside(file, error);
        if (!target) return memoryOnly(attempt.reason + "; " + error);
        setAsideNote = fmt::format("{}; set aside as {}", attempt.reason, target->string());
        attempt = Create(file);
        if (attempt.outcome == Outcome::Ok) attempt = Connect(file, sync, conn, values);
    }
    // Values already read from a sound file (one that turned out read-only, say) are kept for the run;
    // a file that could not be opened for writing at all is read as it stands, when it can be.
    if (attempt.outcome != Outcome::Ok) {
        std::string why = setAsideNote.empty() ? attempt.reason : setAsideNote + "; then " + attempt.reason;
        std::string note;
        if (values.empty() && setAsideNote.empty() && Exists(file) && ReadOnly(file, values, note))
            why += "; its saved state was " + note;
        return memoryOnly(why);
    }
    if (!setAsideNote.empty())
        spdlog::warn("preferences: {}: {}; starting with fresh saved state", file.string(), setAsideNote);

    auto store = std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(file, std::move(conn)));
    for (auto& [k, v] : values) store->Load(std::move(k), std::move(v));
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, std::unique_ptr<detail::SqliteConnection> db)
    : path_(std::move(file)), db_(std::move(db)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // What is held is committed quietly: the listeners may be gone by now.
    if (db_) CommitHeldQuietly();
}

int SqlitePreferenceStore::Transaction(const std::vector<std::string>& keys) {
    int rc = Connection::Run(db_->begin.s);
    for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end(); ++it)
        if (const PreferenceValue* v = Find(*it)) rc = db_->Upsert(*it, *v);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it)
        if (std::find(keys.begin(), keys.end(), *it) == keys.end())
            if (const PreferenceValue* v = Find(*it)) rc = db_->Upsert(*it, *v);
    if (rc == SQLITE_OK) rc = Connection::Run(db_->commit.s);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_->db())) Connection::Run(db_->rollback.s);
    return rc;
}

bool SqlitePreferenceStore::Commit(const std::vector<std::string>& keys) {
    if (!db_) {
        unsaved_.insert(keys.begin(), keys.end());
        return false;
    }
    // One transaction: these values, then every value an earlier failed write left unsaved.
    int rc = Transaction(keys);
    // Out of space: the journal only grows until a checkpoint copies it into the database; copy it
    // and cut it back, then try once more (on a small or nearly full volume this is what makes room).
    if (rc != SQLITE_OK && OutOfSpace(rc) && Checkpoint() == SQLITE_OK) rc = Transaction(keys);

    if (rc != SQLITE_OK) {
        const std::string why = Describe(db_->db(), rc);
        unsaved_.insert(keys.begin(), keys.end());
        if (!failing_)
            spdlog::warn(
                "preferences: cannot save \"{}\" to {}: {}; kept for this run, saved with the next write "
                "that succeeds",
                keys.empty() ? std::string() : keys.front(), path_.string(), why);
        failing_ = true;
        return false;
    }
    if (failing_)
        spdlog::info("preferences: saving to {} works again; {} unsaved values caught up", path_.string(),
                     unsaved_.size());
    failing_ = false;
    unsaved_.clear();
    return true;
}

int SqlitePreferenceStore::Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_->db(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // A database in rollback-journal mode (a file system without shared memory) has nothing to copy.
    if ((rc & 0xff) == SQLITE_MISUSE) rc = SQLITE_OK;
    return rc;
}

bool SqlitePreferenceStore::Flush() {
    CommitHeld();
    if (!db_) return false;
    if (!unsaved_.empty() && !Commit({})) return false;
    return Checkpoint() == SQLITE_OK;
}

}  // namespace eng
