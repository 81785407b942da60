#pragma once
// Qt's own texts (the file dialogs, the edits' context menus) in the interface language: the translation
// Qt ships for the language ("qtbase_ru.qm" in Qt's translations folder), installed in the application
// while that language is active. A language Qt has no translation file for keeps Qt's English texts, as
// does English itself.

#include <QObject>
#include <QString>
#include <QTranslator>

class TQtTranslation : public QObject {
    Q_OBJECT

public:
    // Qt's translations folder unless another is given.
    explicit TQtTranslation(QObject* parent = nullptr, QString folder = {});

    // A language by its name as the translation components know it ("Russian", "English"); true when Qt
    // now speaks it through a translation file.
    bool SetLanguage(const QString& languageName);
    bool Installed() const { return m_installed; }

private:
    QString m_folder;
    QTranslator m_translator;
    bool m_installed = false;
};
