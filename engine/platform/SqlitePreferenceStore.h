#pragma once
// SqlitePreferenceStore: the saved state in one SQLite file (the game keeps it as "prefs.db" in its data
// folder). The PreferenceStore contract holds; on top of it:
//
// Durability. Every write is one transaction, committed before SetInt/SetString returns. The file is
// in WAL mode. With Sync::Full (the game's choice) each commit is fsync'ed, so a returned write survives
// the process being killed at any moment and the machine losing power. Sync::Normal skips that fsync:
// a commit then sits in the operating system's cache, which survives the process being killed (SIGKILL,
// a crash) but not a power cut or an OS crash, where the last writes may be lost (never the file's
// integrity). Writes are rare and a Full commit costs well under a millisecond here, so the game takes
// Full; Normal is for tools and bots that write in bulk.
//
// Opening never fails and never throws. Open creates the folder (with its parents) when missing. A file
// that is not a sound preference database of this game (not SQLite, damaged, truncated, empty, another
// program's database, an unknown schema, a folder in its place) is set aside, never deleted: renamed to
// "<name>.corrupt-<UTC time>" together with its "-wal", "-shm" and "-journal" companions, and a fresh
// store starts in its place, with one warning in the log. When no file can be used at all (the folder
// cannot be made, the file is read-only or locked by another process, the disk is full), the store runs
// from memory for this run with one warning: it starts with whatever could be read from the file, reads
// and writes work, every write returns false, and the file, if any, is left untouched.
//
// Run-time failures (disk full, I/O error): the write returns false and logs a warning (once, until a
// write succeeds again); the value stays in memory, and every later write first retries the values
// still unsaved, all in one transaction, so the file catches up as soon as the disk allows.
//
// Keys and values reach SQL only as bound parameters, through statements prepared once at open.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace eng {

namespace detail {
struct SqliteConnection;
}

class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class Sync {
        Full,    // fsync on every commit: survives process kills and power loss
        Normal,  // no fsync on commit: survives process kills only
    };

    // The name of the file in the game's data folder.
    static constexpr const char* kFileName = "prefs.db";

    // Opens (or creates) the store at `file`. Always returns a usable store; see persistent().
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file,
                                                       Sync sync = Sync::Full);

    ~SqlitePreferenceStore() override;

    // False when the store runs from memory only (no usable file): no write of this run is saved.
    bool persistent() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

protected:
    bool Commit(const std::string& key, const PreferenceValue& value) override;

private:
    SqlitePreferenceStore(std::filesystem::path file, std::unique_ptr<detail::SqliteConnection> db);

    std::filesystem::path path_;
    std::unique_ptr<detail::SqliteConnection> db_;  // null: memory only
    std::set<std::string> unsaved_;                 // keys whose latest value is not yet in the file
    bool failing_ = false;                          // the last write failed (its warning has been logged)
};

}  // namespace eng
