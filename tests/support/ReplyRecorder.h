#pragma once
// Collects the calls of protocol engine reply and drop handlers, and an in-memory log for the engine's
// lines.

#include "protocol/Vrx.h"
#include "protocol/VrxLog.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

struct ReplyCall {
    int status;
    QByteArray reply;
    int tag;
};

class ReplyRecorder {
public:
    // A handler that records its call, then runs the test's reaction to it, when there is one.
    Vrx::ReplyHandler Handler(std::function<void(const ReplyCall&)> reaction = {});
    // A drop handler that records the dropped query's tag.
    Vrx::DropHandler Dropper();

    std::vector<ReplyCall> calls;
    std::vector<int> dropped; // tags, in the order the engine dropped them
};

class MemoryLog : public VrxLog {
public:
    struct Line {
        QString text;
        bool error;
    };

    bool DetailEnabled() const override { return detail; }
    void AddLine(const QString& line, bool error) override { lines.push_back({line, error}); }

    int ErrorCount() const;

    bool detail = true;
    std::vector<Line> lines;
};
