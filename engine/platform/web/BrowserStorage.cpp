/*
 * Bridges the C++ storage calls to JavaScript that keeps a folder in IndexedDB through
 * Emscripten's IDBFS. Mounting loads the stored files into memory and then raises a ready flag;
 * after that each sync copies memory back to the browser, one copy at a time. The C++ side holds
 * no state: it polls flags on one shared Module object, which mounting creates, so mounting comes
 * first.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

// The state lives on the JavaScript side, where the callbacks of IndexedDB arrive:
// Module.plinkoraStorage = { ready, failed, inFlight, again, done, sync() }.

// clang-format off
EM_JS(void, plinkora_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    const s = Module.plinkoraStorage = { ready: false, failed: false, inFlight: false, again: false, done: 0 };
    s.sync = () => {
        if (!s.ready || s.failed) return;
        if (s.inFlight) { s.again = true; return; }
        s.inFlight = true;
        FS.syncfs(false, (err) => {
            s.inFlight = false;
            if (err) {
                if (!s.warned) console.warn("saved state: the browser's storage refused a copy: " + err);
                s.warned = true;
            } else {
                // A run of refused copies warns once; a success re-arms the warning for the next
                // failure.
                s.warned = false;
                ++s.done;
            }
            if (s.again) { s.again = false; s.sync(); }
        });
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("saved state: no persistent storage in this browser (" + e + "); nothing will be kept after this visit");
        s.failed = true;
        // Raised on failure too, so a caller polling ready() is not left waiting; the failed flag
        // makes later syncs return at once.
        s.ready = true;
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) {
            console.warn("saved state: the browser's storage could not be read (" + err + "); this visit starts afresh and is not kept");
            // Also stops later syncs, so a folder that was never filled cannot replace what is
            // still stored.
            s.failed = true;
        }
        s.ready = true;
    });
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then((kept) => {
            if (!kept) console.info("saved state: the browser may clear this game's storage when space runs short");
        }, () => {});
    }
    // Last chances: a phone hides the page when the player switches apps, and may never show it again.
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") s.sync(); });
    window.addEventListener("pagehide", () => s.sync());
});

// Picks by number: 0 is ready, 1 is failed, anything else the count of successful copies. Before
// mounting it gives 0 for each.
EM_JS(int, plinkora_storage_flag, (int which), {
    const s = Module.plinkoraStorage;
    if (!s) return 0;
    return which === 0 ? (s.ready ? 1 : 0) : which === 1 ? (s.failed ? 1 : 0) : s.done;
});

EM_JS(void, plinkora_storage_sync, (), {
    if (Module.plinkoraStorage) Module.plinkoraStorage.sync();
});
// clang-format on

namespace eng {

void BrowserStorage::Mount(const std::string& folder) { plinkora_storage_mount(folder.c_str()); }
bool BrowserStorage::ready() { return plinkora_storage_flag(0) != 0; }
bool BrowserStorage::failed() { return plinkora_storage_flag(1) != 0; }
int BrowserStorage::syncsDone() { return plinkora_storage_flag(2); }
void BrowserStorage::Sync() { plinkora_storage_sync(); }

}  // namespace eng
