#pragma once
// The program's three format records, made from the user's locale once at start (by the main window's
// constructor) and read everywhere afterwards:
// - LocaleFormat: the user's locale as it is;
// - PointFormat: the same with decimal separator "." and time separator ":", for every number or time
//   exchanged with the instrument or read from and written to files;
// - DisplayFormat: the same with date separator "/", time separator ":" and short date "dd/mm/yyyy"; its
//   decimal separator stays the locale's. For what the user reads.
// Until InitProgramFormats runs they hold TFormatSettings' defaults, which are point formats.

#include "base/FormatSettings.h"

#include <QLocale>

TFormatSettings LocaleFormatSettings(const QLocale& locale);
TFormatSettings MakePointFormat(const QLocale& locale);
TFormatSettings MakeDisplayFormat(const QLocale& locale);

extern TFormatSettings LocaleFormat;
extern TFormatSettings PointFormat;
extern TFormatSettings DisplayFormat;

// The default: the application's locale, which is the user's system locale unless the program set another.
void InitProgramFormats(const QLocale& locale = QLocale());
