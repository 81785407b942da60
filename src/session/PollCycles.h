#pragma once
// The poll cycles whose replies are still awaited, oldest first. A cycle has one slot per polled quantity
// in the order of the record header (each polled channel's V row, then its T row); a slot without a
// reading holds NaN. A reply fills a slot of the cycle that asked for it, however late it comes; a cycle
// ends when its last reply arrives or when every query it asked has an outcome, and ending a cycle ends
// every older one too (replies come in the order asked). An ended cycle is written only when the
// instrument answered at least one of its queries, at the time of its last answer. Nothing of one cycle
// ever reaches another.

#include <cstdint>
#include <deque>
#include <vector>

class PollCycles {
public:
    // What an ended cycle leaves for the record.
    struct Ended {
        std::vector<double> values;
        double answeredAt = 0; // when its last answer came
        bool answered = false; // the instrument answered at least one query
    };

    // A new section: the polled rows in header order. Every open cycle is forgotten.
    void Start(std::vector<int> rows);
    // Every open cycle is forgotten (a stop: late replies no longer count).
    void Abandon();
    const std::vector<int>& Rows() const { return m_rows; }

    // A cycle that asks `queries` questions; returns its serial number.
    uint64_t Open(int queries);
    // The oldest open cycle; when none is open, one is opened whose size is not known (it ends with
    // its last reply): replies that reach the recorder without a tick of its own.
    uint64_t Oldest();
    bool IsOpen(uint64_t serial) const;
    // Queries asked by open cycles that have no outcome yet.
    int Outstanding() const;

    // A reading of a polled row (other rows are ignored).
    void Set(uint64_t serial, int row, double value);
    // One query of the cycle has its outcome: answered by the instrument (at `time`) or not (timed out,
    // dropped). True when the cycle has now heard of all its queries.
    bool Outcome(uint64_t serial, bool answered, double time);
    // Ends the cycle and every older one, oldest first.
    std::vector<Ended> End(uint64_t serial);

private:
    struct Cycle {
        uint64_t serial = 0;
        int outstanding = -1; // -1: not known
        Ended result;
    };
    Cycle* Find(uint64_t serial);
    const Cycle* Find(uint64_t serial) const;

    std::vector<int> m_rows;
    std::deque<Cycle> m_open;
    uint64_t m_nextSerial = 1;
};
