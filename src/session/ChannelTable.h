#pragma once
// The 24 measured quantities of the channel grid as the program's state: which are polled and recorded,
// which curves are shown, which one the chart follows, each curve's colour, and each row's latest
// reading. The grid only draws this table; the poll loop, the chart and the settings file read and
// change it here.

#include "session/ChannelRows.h"

#include <QObject>

#include <array>

class ChannelTable : public QObject {
    Q_OBJECT

public:
    // A row's Visibility switch: never touched since start (drawn empty, counts as shown), off or on.
    enum class Visibility { Unset, Off, On };

    explicit ChannelTable(QObject* parent = nullptr);

    // Rows are numbered 1 to 24 as in the grid; other numbers read as an unpolled, hidden row and are
    // never changed.
    static bool ValidRow(int row) { return row >= 1 && row <= ChannelRowCount; }

    bool Polled(int row) const;
    void SetPolled(int row, bool polled);

    enum Visibility VisibilityOf(int row) const;
    bool Visible(int row) const { return VisibilityOf(row) != Visibility::Off; }
    void SetVisible(int row, bool visible);

    // 0 when no row is tracked. A tracked row is always visible: hiding it ends the tracking.
    int TrackedRow() const { return m_trackedRow; }
    // 0 ends the tracking; a row that is not visible cannot be tracked (nothing changes).
    void SetTrackedRow(int row);

    // red + 256 * green + 65536 * blue
    int Color(int row) const;
    void SetColor(int row, int color);

    // The latest reading and whether the instrument called it valid; none after ClearValue.
    bool HasValue(int row) const;
    double Value(int row) const;
    bool Valid(int row) const;
    void SetValue(int row, double value, bool valid);
    void ClearValue(int row);
    void ClearValues();

signals:
    // Something of the row changed (row 1 to 24).
    void RowChanged(int row);
    // What the settings file keeps of the row changed: its polling or its colour.
    void SettingChanged(int row);

private:
    struct Row {
        bool polled = false;
        enum Visibility visibility = Visibility::Unset;
        int color = 0;
        bool hasValue = false;
        double value = 0;
        bool valid = true;
    };

    const Row* Find(int row) const;
    Row* Find(int row);

    std::array<Row, ChannelRowCount> m_rows;
    int m_trackedRow = 0;
};
