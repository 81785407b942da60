#pragma once
// Keeps the texts of the warnings Qt logs while it lives, from any thread, instead of printing them;
// other messages go on as before.

#include <QStringList>

class WarningLog {
public:
    WarningLog();
    ~WarningLog();

    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList Texts() const;
};
