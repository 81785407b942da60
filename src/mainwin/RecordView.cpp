#include "mainwin/RecordView.h"

#include "ui/Clipboard.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

void RecordModel::Append(const QString& line)
{
    m_store.Append(line);
    emit Appended();
}

void RecordModel::Clear()
{
    m_store.Clear();
    emit Reset();
}

void RecordModel::Adopt(RecordStore::Text&& text)
{
    m_store.Adopt(std::move(text));
    emit Reset();
}

TRecordView::TRecordView(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl<QAbstractScrollArea>(owner, name, parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TRecordView::SetRecord(RecordModel* record)
{
    if (m_record)
        disconnect(m_record, nullptr, this, nullptr);
    m_record = record;
    m_anchor = m_cursor = -1;
    if (record) {
        connect(record, &RecordModel::Appended, this, [this] {
            QScrollBar* bar = verticalScrollBar();
            const bool atEnd = bar->value() == bar->maximum();
            UpdateScrollBars();
            if (atEnd)
                bar->setValue(bar->maximum());
            viewport()->update();
        });
        connect(record, &RecordModel::Reset, this, [this] {
            m_anchor = m_cursor = -1;
            UpdateScrollBars();
            verticalScrollBar()->setValue(0);
            viewport()->update();
        });
    }
    UpdateScrollBars();
    viewport()->update();
}

int TRecordView::LineCount() const
{
    return m_record ? m_record->Store().Count() : 0;
}

int TRecordView::LineHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int TRecordView::PageLines() const
{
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
    vertical->setRange(0, std::max(0, LineCount() - page));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    const int64_t longest = m_record ? m_record->Store().Longest() : 0;
    const int64_t width = longest * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 8;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, static_cast<int>(std::clamp<int64_t>(width - viewport()->width(), 0, 1 << 30)));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void TRecordView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int height = LineHeight();
    const int first = TopLine();
    const int last = std::min(LineCount() - 1, first + PageLines());
    const int selFirst = SelectionFirst();
    const int selLast = SelectionLast();
    const int x = 4 - horizontalScrollBar()->value();
    const QPalette& colors = palette();
    for (int line = first; line <= last; ++line) {
        const QRect row(0, (line - first) * height, viewport()->width(), height);
        const bool selected = line >= selFirst && line <= selLast;
        if (selected)
            painter.fillRect(row, colors.brush(QPalette::Highlight));
        painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QRect(x, row.top(), row.width() - x + 4 * height, height), Qt::AlignLeft | Qt::AlignVCenter,
                         m_record->Store().Line(line));
    }
}

void TRecordView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TRecordView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateScrollBars();
}

int TRecordView::SelectionFirst() const
{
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
    if (!extend || m_anchor < 0)
        m_anchor = m_cursor;
    ShowLine(m_cursor);
    viewport()->update();
}

void TRecordView::mousePressEvent(QMouseEvent* event)
{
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
