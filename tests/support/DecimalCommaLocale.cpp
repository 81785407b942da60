/*
 * Saves the C and Qt locales, switches both to a decimal-comma locale, and restores them in the
 * destructor only once Enter got as far as switching.
 */
#include "support/DecimalCommaLocale.h"

#include <clocale>
#include <cstring>

bool DecimalCommaLocale::Enter()
{
    m_saved = std::setlocale(LC_ALL, nullptr);
    m_savedQt = QLocale();
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        return false;
    m_active = true;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    if (!m_active)
        return;
    std::setlocale(LC_ALL, m_saved.c_str());
    QLocale::setDefault(m_savedQt);
}
