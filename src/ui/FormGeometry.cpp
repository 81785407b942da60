/*
 * Loads and saves one window's geometry in the settings section named by the window's objectName.
 */
#include "ui/FormGeometry.h"

#include "base/IniFile.h"

#include <QWidget>

void LoadFormGeometry(QWidget& form, const TCustomIniFile& ini)
{
    const QString section = form.objectName();
    // Each value is applied as soon as it is read, so the fallback for the next key is the
    // window's now-current value; size is set before position.
    form.resize(ini.ReadInteger(section, QStringLiteral("width"), form.width()), form.height());
    form.resize(form.width(), ini.ReadInteger(section, QStringLiteral("height"), form.height()));
    form.move(ini.ReadInteger(section, QStringLiteral("left"), form.x()), form.y());
    form.move(form.x(), ini.ReadInteger(section, QStringLiteral("top"), form.y()));
    // Maximizing comes last, so the normal geometry just loaded becomes the size the window
    // restores to.
    if (ini.ReadBool(section, QStringLiteral("maximized"), false))
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void SaveFormGeometry(const QWidget& form, TCustomIniFile& ini)
{
    const QString section = form.objectName();
    const bool maximized = form.isMaximized();
    ini.WriteBool(section, QStringLiteral("maximized"), maximized);
    // A maximized window writes no geometry, so the file keeps the last normal values.
    if (maximized)
        return;
    ini.WriteInteger(section, QStringLiteral("width"), form.width());
    ini.WriteInteger(section, QStringLiteral("height"), form.height());
    ini.WriteInteger(section, QStringLiteral("left"), form.x());
    ini.WriteInteger(section, QStringLiteral("top"), form.y());
}
