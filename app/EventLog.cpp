/*
 * Stamps game events and writes them as lines to a file or a given stream, remembering the first
 * failure so that later writes are skipped and Close can report it.
 */
#include "app/EventLog.h"

#include <cmath>
#include <iostream>

#include "engine/core/Time.h"

namespace app {

std::unique_ptr<EventLog> EventLog::Open(const std::string& path, std::string* error) {
    if (path == "-") return std::make_unique<EventLog>(std::cout);
    std::unique_ptr<EventLog> log(new EventLog());
    log->file_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*log->file_) {
        if (error) *error = "cannot write the event log '" + path + "'";
        return nullptr;
    }
    // Borrowed from file_, which owns the stream and must live as long as out_ is used.
    log->out_ = log->file_.get();
    log->name_ = path;
    return log;
}

eng::JsonLine EventLog::Record(const std::string& event) {
    // Milliseconds, rounded, so logs compare equal as text run to run.
    const double t = std::round(eng::Time::time() * 1000.0) / 1000.0;
    return eng::JsonLine().Add("t", t).Add("event", event);
}

void EventLog::Write(const eng::JsonLine& record) {
    if (failed_) return;  // said once, at the end; the run itself goes on
    *out_ << record.Str() << '\n';
    // Flushing comes before the check because a buffered write may not show its error until then.
    out_->flush();
    if (!*out_) {
        failed_ = true;
        return;
    }
    ++written_;
}

bool EventLog::Close() {
    if (!failed_) {
        out_->flush();
        // Without a file the stream belongs to someone else, so it is flushed but left open.
        if (file_) file_->close();
        failed_ = !*out_ || (file_ && file_->fail());
    }
    return !failed_;
}

std::string EventLog::error() const {
    return "cannot write the event log '" + name_ + "' (" + std::to_string(written_) +
           " events written before it failed)";
}

}  // namespace app
