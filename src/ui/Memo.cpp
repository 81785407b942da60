#include "ui/Memo.h"

#include "ui/Clipboard.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// How a memo wraps its lines unless a word is too long for that: at words, or anywhere in a word longer
// than the line.
constexpr QTextOption::WrapMode WordWrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
// Wrapping at words costs time that grows with a line's length times its longest word (a line of a
// million characters without a blank takes minutes); a memo with a word longer than this wraps anywhere,
// which costs time in proportion to the text.
constexpr int LongestWrappedWord = 500;

bool HasLongWord(const QString& line)
{
    int word = 0;
    for (const QChar c : line) {
        word = c.isSpace() ? 0 : word + 1;
        if (word > LongestWrappedWord)
            return true;
    }
    return false;
}

// The memo's layout: a change is looked at before it is laid out, and a word too long to wrap at makes
// the memo wrap anywhere.
class MemoLayout : public QPlainTextDocumentLayout {
public:
    MemoLayout(QTextDocument* document, QPlainTextEdit* memo) : QPlainTextDocumentLayout(document), m_memo(memo) {}

protected:
    void documentChanged(int from, int removed, int added) override
    {
        if (m_memo->wordWrapMode() != QTextOption::WrapAnywhere) {
            for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= from + added;
                 block = block.next()) {
                if (HasLongWord(block.text())) {
                    // Lays the whole document out again, through this function.
                    m_memo->setWordWrapMode(QTextOption::WrapAnywhere);
                    break;
                }
            }
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    QPlainTextEdit* m_memo;
};

// Windows text uses CR LF; the document uses one paragraph per line.
QString ToDocumentText(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(u'\r', u'\n');
    return plain;
}

// The memo's lines. The document always holds at least one block; a last empty block is the place after
// the last line break, not a line.
class MemoLines : public TStrings {
public:
    explicit MemoLines(QPlainTextEdit* memo) : TStrings(memo), m_memo(memo) {}

    int Count() const override
    {
        const QTextDocument* doc = m_memo->document();
        const int blocks = doc->blockCount();
        return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
    }
    QString Get(int index) const override
    {
        CheckIndex(index, Count());
        return Block(index).text();
    }
    void Put(int index, const QString& s) override
    {
        CheckIndex(index, Count());
        QTextCursor cursor(Block(index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(ToDocumentText(s));
    }
    void Insert(int index, const QString& s) override
    {
        CheckIndex(index, Count() + 1);
        const QString line = ToDocumentText(s);
        QTextDocument* doc = m_memo->document();
        if (index < doc->blockCount()) {
            QTextCursor cursor(Block(index));
            cursor.insertText(line + u'\n');
        } else {
            // After a last line that has no line break.
            QTextCursor cursor(doc);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(u'\n' + line);
        }
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        const QTextBlock block = Block(index);
        QTextCursor cursor(block);
        const QTextBlock next = block.next();
        if (next.isValid())
            cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    void Clear() override { m_memo->clear(); }

    // The memo's own text, line breaks as CR LF; a text without a final line break keeps it so.
    QString Text() const override
    {
        QString text = m_memo->toPlainText();
        text.replace(u'\n', QLatin1String("\r\n"));
        return text;
    }
    void SetText(const QString& text) override { m_memo->setPlainText(ToDocumentText(text)); }

protected:
    void SetUpdateState(bool updating) override { m_memo->setUpdatesEnabled(!updating); }

private:
    QTextBlock Block(int index) const { return m_memo->document()->findBlockByNumber(index); }

    QPlainTextEdit* m_memo;
};

} // namespace

TMemo::TMemo(TComponentOwner* owner, const QString& name, QWidget* parent)
    : TControl(owner, name, parent), m_lines(new MemoLines(this))
{
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new MemoLayout(doc, this));
    setDocument(doc);
    setWordWrapMode(WordWrapMode);
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::Change);
}

void TMemo::SetLines(TStrings* lines)
{
    if (lines)
        m_lines->Assign(*lines);
}

void TMemo::SetColor(TColor color)
{
    m_color = color;
    QPalette p = palette();
    const QColor background = ColorToQColor(color);
    p.setColor(QPalette::Base, background.isValid() ? background : QPalette().color(QPalette::Base));
    setPalette(p);
}

QString TMemo::Text() const
{
    return m_lines->Text();
}

void TMemo::SetText(const QString& text)
{
    m_settingText = true;
    // A new text is wrapped at words again, unless it has a long word too; the old one is gone first, so
    // that it is not laid out again meanwhile.
    if (wordWrapMode() != WordWrapMode) {
        clear();
        setWordWrapMode(WordWrapMode);
    }
    m_lines->SetText(text);
    SetModified(false);
    m_settingText = false;
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (!m_onPaste) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // As the control's own paste: nothing while the text is read-only.
    if (!isReadOnly() && source && source->hasText())
        m_onPaste(source->text(), std::nullopt);
}

bool TMemo::MiddleClickPastes(const QMouseEvent* event) const
{
    return m_onPaste && event->button() == Qt::MiddleButton;
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    if (MiddleClickPastes(event))
        event->accept();
    else
        QPlainTextEdit::mousePressEvent(event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (MiddleClickPastes(event))
        event->accept();
    else
        QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (!MiddleClickPastes(event)) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QString selection = Clipboard::Current().SelectionText();
    if (!selection.isEmpty())
        m_onPaste(selection, cursorForPosition(event->position().toPoint()).position());
}

TRichEdit::TRichEdit(TComponentOwner* owner, const QString& name, QWidget* parent) : TMemo(owner, name, parent)
{}

void TRichEdit::AddLine(const QString& line, const QColor& color)
{
    QTextCharFormat format;
    if (color.isValid())
        format.setForeground(color);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Like Lines.Add: a line that is not yet ended gets its line break first.
    if (document()->lastBlock().length() > 1)
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(ToDocumentText(line), format);
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
}
