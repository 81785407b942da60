#pragma once
// The table page's view of the record (RecordModel.h). The view draws only the lines on screen, straight
// from the store: adding a line costs the same whether the record holds ten lines or a month of them. A
// block of lines is selected with the mouse (Shift+click extends it), the arrow and page keys (with Shift)
// or Ctrl+A, and Ctrl+C puts it on the clipboard as record text (each line ended by CR LF), as a
// spreadsheet takes it.

#include "ui/Control.h"

#include <QAbstractScrollArea>

class RecordModel;

class TRecordView : public TControl<QAbstractScrollArea> {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TRecordView")
    VRX_CONTROL_PROPERTIES

public:
    TRecordView(TComponentOwner* owner, const QString& name, QWidget* parent = nullptr);

    // Shows the record; a view that showed the last line goes on showing it as lines are added.
    void SetRecord(RecordModel* record);

    // The selected block, first and last line included; -1, -1 when nothing is selected.
    int SelectionFirst() const;
    int SelectionLast() const;
    void SelectAll();
    // Lines first to last (in either order) become the selection, the view showing `last`.
    void Select(int first, int last);
    // The selected lines on the clipboard, each ended by CR LF; nothing when none is selected.
    void CopySelection() const;
    // The first line on screen.
    int TopLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int LineCount() const;
    int LineHeight() const;
    int PageLines() const;
    int LineAt(int y) const;
    void UpdateScrollBars();
    void MoveCursor(int line, bool extend);
    void ShowAppended();
    void ShowLine(int line);

    RecordModel* m_record = nullptr;
    int m_anchor = -1;
    int m_cursor = -1;
    // Lines added since the view last caught up: the count it had then (-1: none), and whether it showed
    // the last line.
    int m_shownLines = -1;
    bool m_following = true;
};
