#pragma once
// The error a translation component raises (a missing text identifier when asked to raise, a value out
// of range).

#include <QString>

#include <stdexcept>

class ELanguageError : public std::runtime_error {
public:
    explicit ELanguageError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};
