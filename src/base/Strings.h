#pragma once
// String lists with the Windows run-time library's rules: an abstract TStrings that controls adapt
// (a combo box's items, a memo's lines) and the stand-alone TStringList. Lines are addressed by index;
// Text joins them with CR LF; CommaText and DelimitedText quote and split as the Windows list does.

#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A list index out of range, or an operation a sorted list forbids.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class TStrings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TStrings")

public:
    explicit TStrings(QObject* parent = nullptr);

    virtual int Count() const = 0;
    // Line index; EListError when out of range.
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s) = 0;
    virtual void Insert(int index, const QString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    QString Strings(int index) const { return Get(index); }
    virtual int Add(const QString& s);
    void AddStrings(const TStrings& other);
    void AddStrings(const QStringList& lines);
    // Replaces every line by the other list's lines.
    void Assign(const TStrings& other);
    void Assign(const QStringList& lines);
    QStringList ToStringList() const;

    // First line equal to s, compared as CompareStrings compares; -1 when none.
    virtual int IndexOf(const QString& s) const;

    // Every line followed by CR LF. Setting splits at CR, LF or CR LF; a final line break adds no line,
    // and a NUL character ends the text as it ends a Windows string.
    virtual QString Text() const;
    virtual void SetText(const QString& text);

    // Lines joined by Delimiter; a line holding the quote character, the delimiter or (when not strict)
    // a character of code 32 or less is quoted, its quotes doubled. One empty line reads as two quotes.
    QString DelimitedText() const;
    // Splits as the Windows list does: quoted fields, and when not strict blanks separate too.
    void SetDelimitedText(const QString& text);
    // DelimitedText with ',' and '"' and not strict, whatever the list's own settings are.
    QString CommaText() const;
    void SetCommaText(const QString& text);

    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c) { m_delimiter = c; }
    QChar QuoteChar() const { return m_quoteChar; }
    void SetQuoteChar(QChar c) { m_quoteChar = c; }
    bool StrictDelimiter() const { return m_strictDelimiter; }
    void SetStrictDelimiter(bool on) { m_strictDelimiter = on; }

    // Nested; the list hears of the first BeginUpdate and the last EndUpdate (SetUpdateState).
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }

protected:
    virtual void SetUpdateState(bool updating);
    // Case-insensitive, locale-aware as Windows' AnsiCompareText.
    virtual int CompareStrings(const QString& a, const QString& b) const;
    // Raises EListError unless 0 <= index < limit.
    static void CheckIndex(int index, int limit);

private:
    QString FormatDelimited(QChar delimiter, QChar quoteChar, bool strict) const;

private:
    QChar m_delimiter = u',';
    QChar m_quoteChar = u'"';
    bool m_strictDelimiter = false;
    int m_updateCount = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TStringList")

public:
    explicit TStringList(QObject* parent = nullptr);
    explicit TStringList(const QStringList& lines, QObject* parent = nullptr);

    int Count() const override { return static_cast<int>(m_lines.size()); }
    QString Get(int index) const override;
    // EListError on a sorted list (the line would lose its place).
    void Put(int index, const QString& s) override;
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    // On a sorted list: at the sorted place, obeying Duplicates; returns the line's index.
    int Add(const QString& s) override;
    int IndexOf(const QString& s) const override;

    // Binary search of a sorted list: true when found; index is the line or the place it would take.
    bool Find(const QString& s, int& index) const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool on);
    void Sort();
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates d) { m_duplicates = d; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on);

signals:
    // After every change made outside BeginUpdate/EndUpdate, and once at the last EndUpdate.
    void Changed();

protected:
    void SetUpdateState(bool updating) override;
    int CompareStrings(const QString& a, const QString& b) const override;

private:
    void NotifyChanged();

    QStringList m_lines;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = TDuplicates::dupIgnore;
};
