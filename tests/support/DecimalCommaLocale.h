#pragma once
// Switches the C library and Qt's default locale to one with a decimal comma (ru_RU.UTF-8) for the life
// of the object, so that code that leaks the process locale into numbers shows it. tools/install-deps
// generates the locale; where it is missing, Enter() fails and the test skips.

#include <QLocale>

#include <string>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() = default;
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    ~DecimalCommaLocale();

    // True when the locale is now in force and its decimal separator is a comma.
    bool Enter();

private:
    std::string m_saved;
    QLocale m_savedQt;
    bool m_active = false;
};
