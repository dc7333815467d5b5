// The saved state: one preference write (committed to the file before it returns) and one read, on a
// file in a scratch folder. The write is measured with both sync modes; "worst_us" is the slowest
// single write seen, which includes the WAL checkpoints SQLite runs now and then.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using eng::SqlitePreferenceStore;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "plinkora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File() const { return path_ / SqlitePreferenceStore::kFileName; }

private:
    fs::path path_;
};

// A store holding about what the game keeps: a few fixed keys and the skin and quest keys.
std::unique_ptr<SqlitePreferenceStore> OpenFilled(const ScratchFolder& dir,
                                                  SqlitePreferenceStore::Sync sync) {
    auto store = SqlitePreferenceStore::Open(dir.File(), sync);
    if (!store->persistent()) std::abort();
    for (int i = 0; i < 60; ++i)
        store->SetInt("gameplay.quest.q" + std::to_string(i % 6) + ".progress.item" + std::to_string(i), i);
    store->SetString("Skins.current", "hand_basic");
    return store;
}

void BM_PreferenceSetInt(benchmark::State& state) {
    const auto sync =
        state.range(0) == 0 ? SqlitePreferenceStore::Sync::Full : SqlitePreferenceStore::Sync::Normal;
    state.SetLabel(state.range(0) == 0 ? "synchronous=FULL" : "synchronous=NORMAL");
    ScratchFolder dir;
    auto store = OpenFilled(dir, sync);
    int level = 1;
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool saved = store->SetInt("gameplay.level", ++level);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(saved);
        if (!saved) state.SkipWithError("a write was not saved");
        worst = std::max(worst, std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_PreferenceSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PreferenceGetInt(benchmark::State& state) {
    ScratchFolder dir;
    auto store = OpenFilled(dir, SqlitePreferenceStore::Sync::Full);
    store->SetInt("gameplay.level", 12);
    const std::string key = "gameplay.level";
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_PreferenceGetInt);

// Start-up cost: open an existing file (checks, WAL recovery, loading every value) and close it.
void BM_PreferenceOpen(benchmark::State& state) {
    ScratchFolder dir;
    OpenFilled(dir, SqlitePreferenceStore::Sync::Full).reset();
    for (auto _ : state) {
        auto store = SqlitePreferenceStore::Open(dir.File());
        benchmark::DoNotOptimize(store->GetInt("gameplay.level"));
    }
}
BENCHMARK(BM_PreferenceOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
