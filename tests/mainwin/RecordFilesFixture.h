#pragma once
// The main window as the record files' tests start from it: logging and automatic saves on, I.1 V and T
// polled, a clock of the test's own and an automatic-save folder in the temporary directory; and what those
// tests do to the record's files.

#include "WindowFixture.h"

#include "base/DateTime.h"

#include <QByteArray>
#include <QString>

class RecordFilesWindow : public MainWindowTest {
public:
    void SetUp() override;

    void OpenWindow();

    QString PathOf(const QString& name) const { return dir.filePath(name); }
    static void WriteFile(const QString& path, const QByteArray& bytes);
    // The file's bytes, or "(none)".
    static QByteArray ReadFile(const QString& path);
    // The record as the store keeps it: what a save writes.
    QByteArray StoreBytes() const;

    void OpenFile(const QString& path);
    void WaitForSaves();
    void SaveAs(const QString& path);
    // Recording on, and `cycles` cycles of I.1 answered, two seconds apart.
    void RecordCycles(int cycles);

    QString Caption() const;
    // The window's own title, before any file part.
    const QString DesignedCaption = QStringLiteral("Vexoplot v7.8.6");

    TDateTime now = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
};
