/*
 * The handlers capture the recorder by pointer, so it must outlive every handler it hands out.
 * Each call is appended before the test's reaction sees it.
 */
#include "support/ReplyRecorder.h"

#include <algorithm>

Vrx::ReplyHandler ReplyRecorder::Handler(std::function<void(const ReplyCall&)> reaction)
{
    return [this, reaction = std::move(reaction)](int status, QByteArray& reply, int tag) {
        calls.push_back({status, reply, tag});
        if (reaction)
            reaction(calls.back());
    };
}

Vrx::DropHandler ReplyRecorder::Dropper()
{
    return [this](int tag) { dropped.push_back(tag); };
}

int MemoryLog::ErrorCount() const
{
    // Counts only the lines the engine flagged as errors.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.error; }));
}
