/*
 * Draws the record's lines in a scroll area, reading each visible line from the record's store at
 * paint time, and keeps a line selection as an anchor and a cursor. The vertical scroll bar counts
 * lines and the horizontal one counts pixels. UpdateScrollBars must run whenever the line count,
 * the viewport size or the font changes, because painting, LineAt and ShowLine read TopLine and
 * PageLines from it. Appended signals are gathered into one queued ShowAppended, which scrolls
 * when the view follows the end and repaints only the rows that changed. Mouse and key handlers
 * all go through MoveCursor, which clamps the cursor and scrolls it into view.
 */
#include "mainwin/RecordView.h"

#include "session/RecordModel.h"
#include "ui/Clipboard.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

TRecordView::TRecordView(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl<QAbstractScrollArea>(owner, name, parent)
{
    // A fixed-pitch font is needed, because paintEvent and UpdateScrollBars measure every
    // character by the width of '0'.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TRecordView::SetRecord(RecordModel* record)
{
    // Drops every connection from the old record to this view, so its signals can no longer reach
    // the lambdas below.
    if (m_record)
        disconnect(m_record, nullptr, this, nullptr);
    m_record = record;
    // Line numbers of the old record mean nothing in the new one, so the selection is cleared.
    m_anchor = m_cursor = -1;
    if (record) {
        // The view catches up with added lines once control is back in the event loop, however many came.
        connect(record, &RecordModel::Appended, this, [this] {
            // A catch-up is already queued, and it will draw these lines too.
            if (m_shownLines >= 0)
                return;
            // The last line's index at this moment, kept as the first line the queued catch-up
            // redraws from.
            m_shownLines = LineCount() - 1;
            // Whether the view sat at the end is judged now, before ShowAppended widens the scroll
            // range.
            m_following = verticalScrollBar()->value() == verticalScrollBar()->maximum();
            QMetaObject::invokeMethod(
                this, [this] { ShowAppended(); }, Qt::QueuedConnection);
        });
        connect(record, &RecordModel::Reset, this, [this] {
            // The record was emptied, so the selection and any queued catch-up are dropped (the
            // queued call then finds -1 and returns), and the view goes back to the top.
            m_anchor = m_cursor = -1;
            m_shownLines = -1;
            UpdateScrollBars();
            verticalScrollBar()->setValue(0);
            viewport()->update();
        });
    }
    UpdateScrollBars();
    viewport()->update();
}

void TRecordView::ShowAppended()
{
    // Reading and clearing in one step lets the next Appended queue a fresh catch-up.
    const int shown = std::exchange(m_shownLines, -1);
    if (shown < 0)
        return;
    // The range grows first, so the bar can then be moved to its new maximum.
    UpdateScrollBars();
    // Following the end scrolls the lines on screen up and draws only the new ones; lines added below
    // the screen draw nothing.
    QScrollBar* bar = verticalScrollBar();
    if (m_following && bar->value() != bar->maximum())
        bar->setValue(bar->maximum());
    const int first = std::max(shown, TopLine());
    if (first - TopLine() <= PageLines())
        viewport()->update(0, (first - TopLine()) * LineHeight(), viewport()->width(),
                           (LineCount() - first) * LineHeight());
}

int TRecordView::LineCount() const
{
    return m_record ? m_record->Store().Count() : 0;
}

int TRecordView::LineHeight() const
{
    // At least 1, because LineAt and paintEvent divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int TRecordView::PageLines() const
{
    // At least one line even when the viewport is shorter than a line, so the page keys and the
    // scroll range still move.
    return std::max(1, viewport()->height() / LineHeight());
}

int TRecordView::TopLine() const
{
    return verticalScrollBar()->value();
}

int TRecordView::LineAt(int y) const
{
    return std::clamp(TopLine() + y / LineHeight(), 0, std::max(0, LineCount() - 1));
}

void TRecordView::UpdateScrollBars()
{
    const int page = PageLines();
    QScrollBar* vertical = verticalScrollBar();
    // The highest top line still leaves a full page on screen, so a record shorter than a page
    // cannot scroll.
    vertical->setRange(0, std::max(0, LineCount() - page));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    const int64_t longest = m_record ? m_record->Store().Longest() : 0;
    // Characters of the longest line times the digit width, plus 4 pixels of margin on each side,
    // since paintEvent draws from x = 4. The value is 64-bit so that it cannot overflow before the
    // clamp.
    const int64_t width = longest * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, static_cast<int>(std::clamp<int64_t>(width - viewport()->width(), 0, 1 << 30)));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void TRecordView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = LineHeight();
    const QRect dirty = event->rect();
    // Rows of the dirty rectangle become line indices; last stops at the record's last line, so an
    // empty record draws nothing.
    const int first = TopLine() + dirty.top() / height;
    const int last = std::min(LineCount() - 1, TopLine() + dirty.bottom() / height);
    const int selFirst = SelectionFirst();
    const int selLast = SelectionLast();
    // Only the characters in view are drawn (the font has one width for all).
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int shift = horizontalScrollBar()->value();
    // Characters wholly scrolled off the left are skipped. Example: character width 8 and scroll
    // 100 give skip 12 and x = 4 - 100 + 96 = 0, so the 13th character starts at the left edge.
    const int skip = std::max(0, (shift - 4) / charWidth);
    // Two more characters than fit, to cover those cut at either edge.
    const int shown = viewport()->width() / charWidth + 2;
    const int x = 4 - shift + skip * charWidth;
    // Centres the font's height within the line spacing.
    const int baseline = fontMetrics().ascent() + (height - fontMetrics().height()) / 2;
    const QPalette& colors = palette();
    for (int line = first; line <= last; ++line) {
        const int top = (line - TopLine()) * height;
        const bool selected = line >= selFirst && line <= selLast;
        if (selected)
            painter.fillRect(QRect(0, top, viewport()->width(), height), colors.brush(QPalette::Highlight));
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString text = m_record->Store().Line(line);
        if (text.size() > skip)
            painter.drawText(QPoint(x, top + baseline), text.mid(skip, shown));
    }
}

void TRecordView::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts lines, so its step is turned into pixels here; the horizontal bar
    // already counts pixels.
    viewport()->scroll(dx, dy * LineHeight());
}

void TRecordView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TRecordView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Line height and character width change with the font, and both ranges change with them.
    if (event->type() == QEvent::FontChange)
        UpdateScrollBars();
}

int TRecordView::SelectionFirst() const
{
    // An anchor below 0 is the mark of no selection.
    return m_anchor < 0 ? -1 : std::min(m_anchor, m_cursor);
}

int TRecordView::SelectionLast() const
{
    return m_anchor < 0 ? -1 : std::max(m_anchor, m_cursor);
}

void TRecordView::SelectAll()
{
    if (LineCount() == 0)
        return;
    m_anchor = 0;
    m_cursor = LineCount() - 1;
    viewport()->update();
}

void TRecordView::Select(int first, int last)
{
    const int count = LineCount();
    if (count == 0)
        return;
    // Clamped into the record, so bounds that are out of range or reversed still give a valid
    // block.
    m_anchor = std::clamp(first, 0, count - 1);
    m_cursor = std::clamp(last, 0, count - 1);
    ShowLine(m_cursor);
    viewport()->update();
}

void TRecordView::CopySelection() const
{
    if (m_anchor < 0 || !m_record)
        return;
    const RecordStore& store = m_record->Store();
    QByteArray text;
    // Lines go in as raw bytes and are decoded as UTF-8 once for the whole block.
    for (int line = SelectionFirst(); line <= SelectionLast(); ++line) {
        text += store.LineBytes(line);
        text += "\r\n";
    }
    Clipboard::Current().SetText(QString::fromUtf8(text));
}

void TRecordView::ShowLine(int line)
{
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + PageLines())
        bar->setValue(line - PageLines() + 1);
}

void TRecordView::MoveCursor(int line, bool extend)
{
    const int count = LineCount();
    if (count == 0)
        return;
    m_cursor = std::clamp(line, 0, count - 1);
    // Without Shift, or with no selection yet, the block shrinks to the cursor's one line.
    if (!extend || m_anchor < 0)
        m_anchor = m_cursor;
    ShowLine(m_cursor);
    viewport()->update();
}

void TRecordView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and clicks on an empty view, get the scroll area's own handling.
    if (event->button() != Qt::LeftButton || LineCount() == 0)
        return QAbstractScrollArea::mousePressEvent(event);
    MoveCursor(LineAt(event->position().toPoint().y()), event->modifiers() & Qt::ShiftModifier);
}

void TRecordView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || LineCount() == 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    MoveCursor(LineAt(event->position().toPoint().y()), true);
}

void TRecordView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        return CopySelection();
    if (event->matches(QKeySequence::SelectAll))
        return SelectAll();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const int cursor = std::max(m_cursor, 0);
    switch (event->key()) {
    case Qt::Key_Up:
        return MoveCursor(cursor - 1, extend);
    case Qt::Key_Down:
        return MoveCursor(m_cursor < 0 ? 0 : cursor + 1, extend);
    case Qt::Key_PageUp:
        return MoveCursor(cursor - PageLines(), extend);
    case Qt::Key_PageDown:
        return MoveCursor(cursor + PageLines(), extend);
    case Qt::Key_Home:
        return MoveCursor(0, extend);
    case Qt::Key_End:
        return MoveCursor(LineCount() - 1, extend);
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
