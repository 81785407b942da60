#include "support/DecimalCommaLocale.h"

#include <clocale>
#include <cstring>

bool DecimalCommaLocale::Enter()
{
    saved_ = std::setlocale(LC_ALL, nullptr);
    savedQt_ = QLocale();
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        return false;
    active_ = true;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    if (!active_)
        return;
    std::setlocale(LC_ALL, saved_.c_str());
    QLocale::setDefault(savedQt_);
}
