#pragma once
// A window's size, position and maximized state in the settings file, one section per window named after
// the window's component name ("MainFrm", "CalcFrm"): keys width, height, left, top (pixels) and
// maximized ("1"/"0"). A maximized window leaves the last normal size and position in the file, so the
// next start restores them and then maximizes.

class QWidget;
class TCustomIniFile;

// Applies width, height, left and top, each as soon as it is read (a key that is absent or not a number
// keeps the window's current value), then maximizes the window when `maximized` is true.
void LoadFormGeometry(QWidget& form, const TCustomIniFile& ini);

// Writes `maximized`, and only when the window is not maximized its width, height, left and top.
void SaveFormGeometry(const QWidget& form, TCustomIniFile& ini);
