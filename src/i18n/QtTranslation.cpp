/*
 * Maps an English language name to a QLocale language and keeps at most one qtbase translator
 * installed in the application. Each SetLanguage call replaces the one installed before.
 */
#include "i18n/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The language of that English name ("Russian"); AnyLanguage when there is none.
QLocale::Language LanguageNamed(const QString& name)
{
    for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
        const auto candidate = static_cast<QLocale::Language>(language);
        if (QLocale::languageToString(candidate).compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QLocale::AnyLanguage;
}

} // namespace

TQtTranslation::TQtTranslation(QObject* parent, QString folder)
    : QObject(parent),
      m_folder(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder))
{}

bool TQtTranslation::SetLanguage(const QString& languageName)
{
    // The previous translator is removed first, so a switch that fails leaves Qt on its English
    // texts rather than on the old language.
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    const QLocale::Language language = LanguageNamed(languageName);
    // Short-circuits, so English or an unknown name never loads a file, and installing is tried
    // only after the file has loaded from m_folder.
    m_installed = language != QLocale::AnyLanguage && language != QLocale::English &&
                  m_translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), m_folder) &&
                  QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}
