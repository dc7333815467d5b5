#pragma once
// SqlitePreferenceStore: the saved state in one SQLite file (the game keeps it as "prefs.db" in its data
// folder). The PreferenceStore contract holds; on top of it:
//
// Durability. A write outside held writes is one transaction, committed before SetInt/SetString
// returns; held writes (the game's frames, see PreferenceStore) are committed together by CommitHeld.
// The file is in WAL mode. With Sync::Full each commit is fsync'ed, so a committed write survives the
// process being killed at any moment and the machine losing power. Sync::Normal skips that fsync: a
// commit then sits in the operating system's cache, which survives the process being killed (SIGKILL,
// a crash) but not a power cut or an OS crash, which may roll back the commits since the last Flush()
// (never the file's integrity). The game takes Normal and flushes when nobody watches the frames
// (the window leaving the foreground, quitting), so no frame of play waits for the disk.
//
// Opening never fails and never throws. Open creates the folder (with its parents) when missing. A file
// that SQLite reads and finds not to be a sound preference database of this game (not SQLite, damaged,
// truncated, empty, another program's database, an unknown schema, a folder in its place) is set aside,
// never deleted: renamed to "<name>.corrupt-<UTC time>" together with its "-wal", "-shm" and "-journal"
// companions, and a fresh store starts in its place, with one warning in the log. A file that cannot be
// opened is not taken for a damaged one and is left untouched (no read permission, a folder where its
// journal belongs, a read-only or full folder or volume, locked by another process): the store runs
// from memory for this run with one warning saying why. It starts with whatever could be read from
// the file (a sound save in a read-only or full folder is read without writing anything), reads and
// writes work, and every write returns false.
//
// Run-time failures (disk full, I/O error): a failed commit is retried once after the journal has been
// checkpointed into the database and truncated (on a small or nearly full volume the journal is what
// fills it). Still failing, the write returns false and logs a warning (once, until a write succeeds
// again); the value stays in memory, and every later commit (and Flush) first retries the values still
// unsaved, all in one transaction, so the file catches up as soon as the disk allows.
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

    // Brings everything to the disk's permanent storage: commits what is held, retries values a failed
    // write left unsaved, then checkpoints the journal into the database (both synced) and truncates
    // it. The slow part of saving (tens of milliseconds on some disks): call it when nobody is
    // watching the frames, such as when the window loses the foreground, and before quitting. False
    // when something could not be saved (the log says why).
    bool Flush();

protected:
    bool Commit(const std::vector<std::string>& keys) override;

private:
    SqlitePreferenceStore(std::filesystem::path file, std::unique_ptr<detail::SqliteConnection> db);
    // One transaction of `keys` and the unsaved values; an SQLite result code.
    int Transaction(const std::vector<std::string>& keys);
    int Checkpoint();

    std::filesystem::path path_;
    std::unique_ptr<detail::SqliteConnection> db_;  // null: memory only
    std::set<std::string> unsaved_;                 // keys whose latest value is not yet in the file
    bool failing_ = false;                          // the last write failed (its warning has been logged)
};

}  // namespace eng
