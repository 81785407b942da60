#pragma once
// One argument of Format and CFormat: an integer, a floating-point number or a text.

#include <QString>

#include <concepts>
#include <variant>

class TVarRec {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TVarRec(T value) : m_value(qint64(value)) {}
    TVarRec(double value) : m_value(value) {}
    TVarRec(QString value) : m_value(std::move(value)) {}
    TVarRec(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}

    const qint64* Integer() const { return std::get_if<qint64>(&m_value); }
    const double* Float() const { return std::get_if<double>(&m_value); }
    const QString* Text() const { return std::get_if<QString>(&m_value); }

private:
    std::variant<qint64, double, QString> m_value;
};
