#pragma once
// BrowserStorage: the game's data folder kept in the browser's persistent storage (IndexedDB), for
// the web build. Files in the folder are ordinary files of the page's in-memory file system; what
// makes them survive a reload is copying them to IndexedDB after every change that must last.
//
// Contract:
// - Mount() makes `folder`, mounts IndexedDB there and starts loading what an earlier visit left;
//   ready() turns true once it is in place (or once loading failed: the game then starts with a fresh
//   folder and failed() says so). Nothing may open files in the folder before ready().
// - Mount() also asks the browser to keep the storage under storage pressure (persisted storage);
//   browsers may refuse without a word, which changes nothing else.
// - Sync() copies every change in the folder to IndexedDB, asynchronously; it never blocks the frame.
//   A Sync() while a copy is in flight is folded into one more copy after it, so the last change is
//   always copied and two copies never run at once. Call it after every committed write.
// - The page also syncs when it is hidden or closed (switching apps on a phone), as a last chance.
// - One mount per page; the browser's main thread only.
#include <string>

namespace eng {

class BrowserStorage {
public:
    static void Mount(const std::string& folder);
    static bool ready();
    static bool failed();
    static void Sync();
    // Copies done so far (for logs and tests).
    static int syncsDone();
};

}  // namespace eng
