#pragma once
// An engine connected to an in-memory device, with a short reply time-out, a recorder for its handlers
// and an in-memory log.

#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/ReplyRecorder.h"
#include "support/TestHidDevice.h"

#include <gtest/gtest.h>

class VrxTest : public testing::Test {
protected:
    static constexpr unsigned ShortTimeout = 20; // ms

    void SetUp() override { vrx.SetDevice(&device); }

    Vrx::Query MakeQuery(const QByteArray& text, int tag = 0, std::function<void(const ReplyCall&)> reaction = {})
    {
        return Vrx::Query{text, replies.Handler(std::move(reaction)), tag, false, replies.Dropper()};
    }

    // The payloads of every written report, one after another, without the zeros after the last command.
    QByteArray WrittenText() const
    {
        QByteArray text;
        for (const QByteArray& report : device.Written())
            text.append(report.mid(1));
        while (text.endsWith('\0'))
            text.chop(1);
        return text;
    }

    bool WaitForReplies(size_t count)
    {
        return SpinEventLoopUntil([&] { return replies.calls.size() >= count; });
    }

    TestHidDevice device;
    MemoryLog log;
    Vrx vrx{&log, ShortTimeout};
    ReplyRecorder replies;
};
