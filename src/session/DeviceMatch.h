#pragma once
// Which HID devices are instruments of the family: vendor name "norvad" and product name "vrx",
// "norvad-mk" or the extra name of the settings file, letters compared without regard to case.

#include <QString>

// extraProductName is already lower case; an empty one adds nothing.
bool IsInstrument(const QString& vendorName, const QString& productName, const QString& extraProductName);
