// The SQLite preference store beyond the shared contract: writes that survive the process being
// killed, files that are not a sound database being set aside, and a disk that stops taking writes.
#include "engine/platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/platform/PreferenceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::SqlitePreferenceStore;
using prefs_test::TempDir;
using prefs_test::WarningCapture;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with a plain SQLite connection, as another program would; returns the first
// column of the first row ("" when none) or the error text.
std::string RawSql(const fs::path& file, const std::string& sql, bool create = false) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        result = std::string("open failed: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* st = nullptr;
        const char* tail = sql.c_str();
        while (*tail && result.empty()) {
            if (sqlite3_prepare_v2(db, tail, -1, &st, &tail) != SQLITE_OK) {
                result = std::string("error: ") + sqlite3_errmsg(db);
                break;
            }
            if (!st) break;
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                result = t ? t : "";
            } else if (rc != SQLITE_DONE) {
                result = std::string("error: ") + sqlite3_errmsg(db);
            }
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    sqlite3_close(db);
    return result;
}

std::string IntegrityCheck(const fs::path& file) {
    return RawSql(file, "PRAGMA integrity_check");
}

// Names in `dir` that begin with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------------------------
// Durability: a writer killed at random moments never loses a write it was told had succeeded.

struct KillCase {
    SqlitePreferenceStore::Sync sync;
    const char* name;
    bool held = false;  // the writes of each step are held and committed together, as the game's frames are
};

class KilledWriter : public ::testing::TestWithParam<KillCase> {};

// The child: opens the store, then writes key "k<i>" (alternately an int and a text) and "last" = i,
// and reports i through the pipe once both writes have returned true. Runs until killed.
[[noreturn]] void RunWriter(const fs::path& file, const KillCase& how, int first, int reportFd) {
    auto store = SqlitePreferenceStore::Open(file, how.sync);
    if (!store->persistent()) _exit(2);
    store->HoldWrites(how.held);
    for (int i = first; i < first + 1000000; ++i) {
        const std::string key = "k" + std::to_string(i);
        bool ok = (i % 2 ? store->SetInt(key, i) : store->SetString(key, "v" + std::to_string(i)));
        ok = store->SetInt("last", i) && ok;
        if (how.held) ok = store->CommitHeld();
        if (!ok) _exit(3);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(5);
}

TEST_P(KilledWriter, EveryReturnedWriteSurvivesSigkill) {
    constexpr int kFiles = 5;
    constexpr int kKillsPerFile = 8;
    std::mt19937 rng(20240611u);
    TempDir dir;
    int killsMidWrite = 0;

    for (int f = 0; f < kFiles; ++f) {
        const fs::path file = dir / ("run" + std::to_string(f)) / "prefs.db";  // folder made by the store
        int next = 0;
        for (int round = 0; round < kKillsPerFile; ++round) {
            SCOPED_TRACE("file " + std::to_string(f) + ", kill " + std::to_string(round));
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(fds[0]);
                RunWriter(file, GetParam(), next, fds[1]);
            }
            close(fds[1]);

            // Kill at a random moment: the first round of each file while it is being created or
            // opened, the others after a random number of writes plus a random fraction of one.
            std::vector<int> reported;
            const int waitFor = round == 0 ? 0 : std::uniform_int_distribution<int>(0, 25)(rng);
            int value = 0;
            while (static_cast<int>(reported.size()) < waitFor &&
                   read(fds[0], &value, sizeof value) == sizeof value)
                reported.push_back(value);
            // Start-up kills spread over 0 to 2.5 ms, which spans creating the file, opening it and the
            // first writes; later kills land within a write or two.
            const int delayUs = round == 0 ? f * 500 + std::uniform_int_distribution<int>(0, 500)(rng)
                                           : std::uniform_int_distribution<int>(0, 400)(rng);
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            kill(pid, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the writer stopped by itself, exit code "
                << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            while (read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
            close(fds[0]);
            if (!reported.empty()) ++killsMidWrite;

            if (fs::exists(file)) {
                EXPECT_EQ(IntegrityCheck(file), "ok");
            }
            WarningCapture log;
            auto store = SqlitePreferenceStore::Open(file, GetParam().sync);
            ASSERT_TRUE(store->persistent());
            EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();  // never taken for damaged
            for (int i : reported) {
                const std::string key = "k" + std::to_string(i);
                if (i % 2) {
                    ASSERT_EQ(store->GetInt(key), i) << key;
                } else {
                    ASSERT_EQ(store->GetString(key), "v" + std::to_string(i)) << key;
                }
            }
            if (!reported.empty()) {
                EXPECT_GE(store->GetInt("last"), reported.back());
            }
            next = store->GetInt("last", -1) + 1;
        }
        EXPECT_TRUE(NamesStartingWith(file.parent_path(), "prefs.db.corrupt").empty());
    }
    // The kills must have hit the write loop, not only start-up, for the test to mean anything.
    EXPECT_GE(killsMidWrite, kFiles * (kKillsPerFile - 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Sync, KilledWriter,
                         ::testing::Values(KillCase{SqlitePreferenceStore::Sync::Full, "Full"},
                                           KillCase{SqlitePreferenceStore::Sync::Normal, "Normal"},
                                           KillCase{SqlitePreferenceStore::Sync::Normal, "NormalHeld", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------------------------
// Files that are not a sound preference database are set aside, and a fresh store starts.

struct BadFile {
    const char* name;
    // Puts the bad thing at `file`.
    std::function<void(const fs::path& file)> make;
    // What must be found, with the same bytes, under the set-aside name: "" for the file itself,
    // "-wal" for its journal, "/inside" for a file in a folder.
    const char* keptPart;
    // Part of the warning: the file was set aside for the right reason.
    const char* reason;
};

void MakeGoodStore(const fs::path& file, int keys) {
    auto store = SqlitePreferenceStore::Open(file);
    for (int i = 0; i < keys; ++i)
        store->SetString("key." + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
}

void Truncate(const fs::path& file, double keep) {
    std::string bytes = ReadAll(file);
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * keep));
    WriteAll(file, bytes);
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

class SetAside : public ::testing::TestWithParam<BadFile> {};

TEST_P(SetAside, BadFileIsRenamedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    const std::string keptName = std::string("prefs.db") + GetParam().keptPart;
    const fs::path kept = dir / keptName;
    const bool keptIsFile = fs::is_regular_file(kept);
    const std::string keptBytes = keptIsFile ? ReadAll(kept) : "";

    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store->persistent());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("set aside"), std::string::npos) << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find(GetParam().reason), std::string::npos) << log.warnings()[0];
    EXPECT_FALSE(store->HasKey("key.0"));

    // Exactly one set-aside database, holding what was there, byte for byte.
    std::vector<std::string> aside;
    for (const auto& n : NamesStartingWith(dir.path(), "prefs.db.corrupt-"))
        if (n.find('-', std::string("prefs.db.corrupt-").size()) == std::string::npos) aside.push_back(n);
    ASSERT_EQ(aside.size(), 1u);
    const fs::path keptNow = dir / (aside[0] + GetParam().keptPart);
    if (keptIsFile) {
        ASSERT_TRUE(fs::exists(keptNow)) << keptNow;
        EXPECT_EQ(ReadAll(keptNow), keptBytes);
    }
    EXPECT_NE(log.warnings()[0].find(aside[0]), std::string::npos) << log.warnings()[0];

    // The fresh store works and lasts.
    EXPECT_TRUE(store->SetInt("gameplay.level", 1));
    store.reset();
    EXPECT_EQ(IntegrityCheck(file), "ok");
    WarningCapture again;
    store = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(again.warnings().empty());
    EXPECT_EQ(store->GetInt("gameplay.level"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SetAside,
    ::testing::Values(
        BadFile{"RandomBytes", [](const fs::path& f) { WriteAll(f, RandomBytes(8192, 1)); }, "",
                "not a database"},
        BadFile{"RandomBytesWithItsJournals",
                [](const fs::path& f) {
                    WriteAll(f, RandomBytes(4096, 2));
                    WriteAll(fs::path(f.string() + "-wal"), RandomBytes(4096, 3));
                    WriteAll(fs::path(f.string() + "-shm"), RandomBytes(32768, 4));
                },
                "-wal", "not a database"},
        BadFile{"EmptyFile", [](const fs::path& f) { WriteAll(f, ""); }, "", "empty"},
        BadFile{"TruncatedToHalf",
                [](const fs::path& f) {
                    MakeGoodStore(f, 300);
                    Truncate(f, 0.5);
                },
                "", "malformed"},
        BadFile{"TruncatedToTheHeader",
                [](const fs::path& f) {
                    MakeGoodStore(f, 300);
                    std::string bytes = ReadAll(f);
                    bytes.resize(100);
                    WriteAll(f, bytes);
                },
                "", "malformed"},
        BadFile{"PagesOverwritten",
                [](const fs::path& f) {
                    MakeGoodStore(f, 300);
                    std::string bytes = ReadAll(f);
                    const std::string noise = RandomBytes(4096, 5);
                    bytes.replace(4096, 4096, noise);  // the second page: the table's root
                    WriteAll(f, bytes);
                },
                "", "damaged"},
        BadFile{"AnotherProgramsDatabase",
                [](const fs::path& f) { RawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)", true); },
                "", "not a preference database"},
        BadFile{"OursWithAnotherLayout",
                [](const fs::path& f) {
                    RawSql(f,
                           "PRAGMA application_id = 1347178059; PRAGMA user_version = 1;"  // ours: "PLNK"
                           "CREATE TABLE preferences (key TEXT, value TEXT)",
                           true);
                },
                "", "unexpected tables"},
        BadFile{"OursFromANewerVersion",
                [](const fs::path& f) {
                    MakeGoodStore(f, 3);
                    RawSql(f, "PRAGMA user_version = 2");
                },
                "", "layout version 2"},
        BadFile{"FolderInItsPlace",
                [](const fs::path& f) {
                    fs::create_directory(f);
                    WriteAll(f / "inside", "kept");
                },
                "/inside", "folder"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SqlitePreferenceStore, StrayJournalsWithoutTheirDatabaseAreSetAside) {
    // A WAL left without its database would otherwise be replayed into the fresh file.
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const std::string wal = RandomBytes(4096, 9);
    WriteAll(dir / "prefs.db-wal", wal);

    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "prefs.db-wal") && ReadAll(dir / "prefs.db-wal") == wal);
    const auto aside = NamesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(dir / aside[0]), wal);
    EXPECT_TRUE(store->SetInt("gameplay.level", 3));
}

TEST(SqlitePreferenceStore, CreatesTheDataFolderWithItsParents) {
    TempDir dir;
    const fs::path file = dir / "a" / "b" / "plinkora" / "prefs.db";
    {
        auto store = SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->SetInt("gameplay.level", 4));
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("gameplay.level"), 4);
}

TEST(SqlitePreferenceStore, ValuesOfATypeItNeverWritesReadAsMissing) {
    // Rows edited in by hand: a real and an integer beyond 32 bits are not values of this store.
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeGoodStore(file, 1);
    EXPECT_EQ(RawSql(file,
                     "INSERT INTO preferences VALUES ('real', 1.5), ('wide', 4294967296), ('blob', x'00ff');"
                     "INSERT INTO preferences VALUES ('fine', 8)"),
              "");
    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_FALSE(store->HasKey("real"));
    EXPECT_FALSE(store->HasKey("wide"));
    EXPECT_FALSE(store->HasKey("blob"));
    EXPECT_EQ(store->GetInt("fine"), 8);
    EXPECT_TRUE(store->SetInt("wide", 2));  // writable again, as an ordinary key
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("wide"), 2);
}

TEST(SqlitePreferenceStore, RunsFromMemoryWhenNoFileCanBeMade) {
    TempDir dir;
    WriteAll(dir / "data", "a file where the data folder should be");
    const fs::path file = dir / "data" / "plinkora" / "prefs.db";

    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_FALSE(store->persistent());
    std::vector<bool> committed;
    store->OnWrite.Subscribe(
        [&](const std::string&, const eng::PreferenceValue&, bool c) { committed.push_back(c); });
    EXPECT_FALSE(store->SetInt("gameplay.level", 1));  // never reported as saved
    EXPECT_FALSE(store->SetString("Skins.current", "hand_basic"));
    EXPECT_EQ(store->GetInt("gameplay.level"), 1);  // but the run goes on with the values
    EXPECT_EQ(store->GetString("Skins.current"), "hand_basic");
    EXPECT_EQ(committed, (std::vector<bool>{false, false}));
    EXPECT_EQ(log.warnings().size(), 1u);  // said once, at open
    EXPECT_EQ(ReadAll(dir / "data"), "a file where the data folder should be");
}

// ---------------------------------------------------------------------------------------------
// A sound save that cannot be opened for writing is not damaged: it is left as it is, read when it
// can be, and the run plays without saving.

// Runs `check` in a child process, as the unprivileged user "nobody" when this process is root (root
// reads and writes through any permission, which would hide the case); `dir` and everything in it is
// handed to that user first. `check` returns "" or what went wrong.
std::string AsUnprivilegedUser(const fs::path& dir, const std::function<std::string()>& check) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        if (chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot hand the folder to nobody";
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (lchown(e.path().c_str(), kNobody, kNobody) != 0) return "cannot hand " + e.path().string() + " to nobody";
    }
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "cannot fork";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) result = "cannot become nobody";
        if (result.empty()) result = check();
        const ssize_t n = write(fds[1], result.data(), result.size());
        _exit(n == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the check's process failed)";
    return result;
}

// The checks every unopenable sound save must pass: not set aside, one warning that says why, writes
// reported as not saved, and the file's bytes unchanged.
std::string LeftAloneAndPlayedWithoutSaving(const fs::path& file, int expectedLevel, const char* reason) {
    const std::string before = ReadAll(file);
    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    std::string failures;
    if (store->persistent()) failures += "opened for writing; ";
    if (store->GetInt("gameplay.level") != expectedLevel)
        failures += "level " + std::to_string(store->GetInt("gameplay.level")) + " read; ";
    if (store->SetInt("gameplay.level", 9)) failures += "a write was reported saved; ";
    if (log.warnings().size() != 1) failures += std::to_string(log.warnings().size()) + " warnings; ";
    else if (log.warnings()[0].find(reason) == std::string::npos) failures += "warning: " + log.warnings()[0] + "; ";
    store.reset();
    if (!NamesStartingWith(file.parent_path(), "prefs.db.corrupt").empty()) failures += "set aside; ";
    if (ReadAll(file) != before) failures += "the file changed; ";
    return failures;
}

void MakeSave(const fs::path& file, int level) {
    auto store = SqlitePreferenceStore::Open(file);
    store->SetInt("gameplay.level", level);
    store->SetString("Skins.current", "hand_gold");
}

TEST(SqlitePreferenceStoreAccess, AFolderWhereItsJournalBelongsLeavesTheSaveAlone) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeSave(file, 7);
    fs::create_directory(dir / "prefs.db-wal");
    EXPECT_EQ(LeftAloneAndPlayedWithoutSaving(file, 7, "prefs.db-wal"), "");
    fs::remove(dir / "prefs.db-wal");
    auto store = SqlitePreferenceStore::Open(file);  // once the folder is gone, play saves again
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("gameplay.level"), 7);
}

TEST(SqlitePreferenceStoreAccess, ASaveItMayNotReadIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeSave(file, 7);
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(AsUnprivilegedUser(dir.path(),
                                 [&] {
                                     // Nothing can be read, so play starts afresh, but the save stays.
                                     auto store = SqlitePreferenceStore::Open(file);
                                     if (store->persistent()) return std::string("opened");
                                     if (!NamesStartingWith(dir.path(), "prefs.db.corrupt").empty())
                                         return std::string("set aside");
                                     return std::string();
                                 }),
              "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("gameplay.level"), 7);
}

TEST(SqlitePreferenceStoreAccess, ASaveInAReadOnlyFolderIsLoadedAndWritesAreNotSaved) {
    TempDir dir;
    const fs::path folder = dir / "data";
    const fs::path file = folder / "prefs.db";
    MakeSave(file, 7);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(AsUnprivilegedUser(dir.path(), [&] { return LeftAloneAndPlayedWithoutSaving(file, 7, "prefs.db"); }),
              "");
    fs::permissions(folder, fs::perms::owner_all);
}

TEST(SqlitePreferenceStoreAccess, AReadOnlySaveIsLoadedAndWritesAreNotSaved) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeSave(file, 7);
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(AsUnprivilegedUser(dir.path(), [&] { return LeftAloneAndPlayedWithoutSaving(file, 7, "written"); }),
              "");
}

// ---------------------------------------------------------------------------------------------
// A disk that stops taking writes: an SQLite file layer over the real one that fails every write
// while `full` is set, installed as the default so the store uses it unchanged.

class FullDisk {
public:
    FullDisk() {
        instance_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "plinkora-test-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FullDisk::Open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        instance_ = nullptr;
    }
    bool full = false;
    // A small volume: writes that would take the open files past this many bytes fail (-1: no limit).
    long long quota = -1;
    long long used() const {
        long long total = 0;
        for (File* f : open_) {
            sqlite3_int64 n = 0;
            if (Real(&f->base)->pMethods->xFileSize(Real(&f->base), &n) == SQLITE_OK) total += n;
        }
        return total;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = instance_->real_->xOpen(instance_->real_, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        if (file->base.pMethods) instance_->open_.push_back(file);
        return rc;
    }
    static int Close(sqlite3_file* f) {
        auto& open = instance_->open_;
        open.erase(std::remove(open.begin(), open.end(), reinterpret_cast<File*>(f)), open.end());
        return Real(f)->pMethods->xClose(Real(f));
    }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (instance_->full) return SQLITE_FULL;
        if (instance_->quota >= 0) {
            sqlite3_int64 size = 0;
            Real(f)->pMethods->xFileSize(Real(f), &size);
            const long long growth = std::max<long long>(0, at + n - size);
            if (instance_->used() + growth > instance_->quota) return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) {
        return Real(f)->pMethods->xFileSize(Real(f), n);
    }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }

    static constexpr sqlite3_io_methods kMethods = {3,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    &ShmMap,
                                                    &ShmLock,
                                                    &ShmBarrier,
                                                    &ShmUnmap,
                                                    &Fetch,
                                                    &Unfetch};

    static inline FullDisk* instance_ = nullptr;
    std::vector<File*> open_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

TEST(SqlitePreferenceStore, AFullDiskFailsWritesWithoutLosingThemAndCatchesUpLater) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    FullDisk disk;
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store->persistent());
    ASSERT_TRUE(store->SetInt("gameplay.level", 1));
    std::vector<bool> committed;
    store->OnWrite.Subscribe(
        [&](const std::string&, const eng::PreferenceValue&, bool c) { committed.push_back(c); });
    // What copies the storage further (the browser build) hears of real commits only, before OnWrite.
    std::vector<std::string> order;
    store->OnCommitted.Subscribe([&] { order.push_back("committed"); });
    store->OnWrite.Subscribe([&](const std::string& key, const eng::PreferenceValue&, bool) { order.push_back(key); });

    WarningCapture log;
    disk.full = true;
    EXPECT_FALSE(store->SetInt("gameplay.level", 2));
    EXPECT_FALSE(store->SetString("Skins.current", "hand_gold"));
    EXPECT_EQ(store->GetInt("gameplay.level"), 2);  // the run goes on with what it wrote
    EXPECT_EQ(store->GetString("Skins.current"), "hand_gold");
    EXPECT_EQ(log.warnings().size(), 1u);  // one warning for the whole episode

    disk.full = false;
    EXPECT_TRUE(store->SetInt("Settings.audio", 0));  // also saves the two that failed
    EXPECT_EQ(committed, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(order, (std::vector<std::string>{"gameplay.level", "Skins.current", "committed", "Settings.audio"}));
    store.reset();

    EXPECT_EQ(IntegrityCheck(file), "ok");
    store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("gameplay.level"), 2);
    EXPECT_EQ(store->GetString("Skins.current"), "hand_gold");
    EXPECT_EQ(store->GetInt("Settings.audio", 1), 0);
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(SqlitePreferenceStore, AFullDiskLeavesTheFileAtItsLastCommittedState) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    FullDisk disk;
    {
        auto store = SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store->SetInt("gameplay.level", 1));
        disk.full = true;
        EXPECT_FALSE(store->SetInt("gameplay.level", 2));
        EXPECT_FALSE(store->SetInt("gameplay.session", 5));
    }  // closed while the disk is still full
    disk.full = false;
    EXPECT_EQ(IntegrityCheck(file), "ok");
    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(store->GetInt("gameplay.level"), 1);
    EXPECT_FALSE(store->HasKey("gameplay.session"));
}

TEST(SqlitePreferenceStore, AFullDiskAtFirstLaunchRunsFromMemory) {
    TempDir dir;
    FullDisk disk;
    disk.full = true;
    WarningCapture log;
    auto store = SqlitePreferenceStore::Open(dir / "prefs.db");
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_FALSE(store->SetInt("gameplay.level", 1));
    EXPECT_EQ(store->GetInt("gameplay.level"), 1);
    EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

TEST(SqlitePreferenceStore, HeldWritesOnAFullDiskFailTogether) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    FullDisk disk;
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store->SetInt("gameplay.level", 1));
    std::vector<bool> committed;
    store->OnWrite.Subscribe(
        [&](const std::string&, const eng::PreferenceValue&, bool c) { committed.push_back(c); });
    store->HoldWrites(true);
    disk.full = true;
    store->SetInt("gameplay.level", 2);
    store->SetInt("gameplay.levelSimplify", 0);
    EXPECT_TRUE(committed.empty());  // told at the commit, not before
    EXPECT_FALSE(store->CommitHeld());
    EXPECT_EQ(committed, (std::vector<bool>{false, false}));
    disk.full = false;
    store->SetInt("gameplay.session", 4);
    EXPECT_TRUE(store->CommitHeld());  // the next frame's commit carries the two left unsaved
    store.reset();
    store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("gameplay.level"), 2);
    EXPECT_EQ(store->GetInt("gameplay.session"), 4);
    EXPECT_TRUE(store->HasKey("gameplay.levelSimplify"));
}

// On a small volume the journal, never checkpointed, used to fill it within a couple of levels and
// every later save failed. Twenty levels' worth of saves, each level's writes in one commit as the
// game's frames make them, on a 256 KB volume: every one is saved, and the store stays small.
TEST(SqlitePreferenceStore, ASmallVolumeKeepsEveryLevel) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    FullDisk disk;
    disk.quota = 256 * 1024;
    auto store = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Sync::Normal);
    ASSERT_TRUE(store->persistent());
    store->HoldWrites(true);
    int saved = 0;
    for (int level = 1; level <= 20; ++level) {
        for (int frame = 0; frame < 12; ++frame) {  // set-up, start, quest items, the finish
            store->SetInt("gameplay.level", level);
            store->SetInt("gameplay.session", level * 12 + frame);
            store->SetString("quest.note." + std::to_string(frame), std::string(300, static_cast<char>('a' + level)));
            if (store->CommitHeld() && frame == 11) ++saved;
        }
        EXPECT_LE(disk.used(), disk.quota);
    }
    EXPECT_EQ(saved, 20);
    store.reset();
    EXPECT_EQ(IntegrityCheck(file), "ok");
    store = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("gameplay.level"), 20);
    EXPECT_EQ(store->GetString("quest.note.3"), std::string(300, 'a' + 20));
}

TEST(SqlitePreferenceStore, FlushLeavesNoJournalBehind) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Sync::Normal);
    store->HoldWrites(true);
    for (int i = 0; i < 50; ++i) {
        store->SetInt("gameplay.session", i);
        store->CommitHeld();
    }
    EXPECT_GT(fs::file_size(dir / "prefs.db-wal"), 0u);
    store->SetInt("gameplay.level", 3);  // held: Flush commits it too
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(fs::file_size(dir / "prefs.db-wal"), 0u);
    EXPECT_EQ(RawSql(file, "SELECT value FROM preferences WHERE key = 'gameplay.level'"), "3");
}

}  // namespace
