#pragma once
// The event log of a run (--events FILE, or - for standard output): one JSON object per line,
//   {"t":12.350,"event":"<name>", ...arguments}
// where t is the game time in seconds (frames / 60). The events themselves are listed in the
// README; this class only stamps and writes them, flushing each line so a killed run keeps every
// event logged so far.
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/JsonLine.h"

namespace app {

class EventLog {
public:
    // "-" writes to standard output. On failure `error` says why and nullptr comes back.
    static std::unique_ptr<EventLog> Open(const std::string& path, std::string* error);
    explicit EventLog(std::ostream& out) : out_(&out) {}

    // Starts a record stamped with the current game time; add arguments, then Write it.
    static eng::JsonLine Record(const std::string& event);
    void Write(const eng::JsonLine& record);

    long long written() const { return written_; }

    // Flushes and closes. False when any write failed (a full disk, /dev/full, a closed pipe): the
    // log is then incomplete, and error() says so. A failed write never stops the run itself.
    bool Close();
    bool failed() const { return failed_; }
    std::string error() const;

private:
    EventLog() = default;
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_ = nullptr;
    std::string name_ = "-";
    long long written_ = 0;
    bool failed_ = false;
};

}  // namespace app
