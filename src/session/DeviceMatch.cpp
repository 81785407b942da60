/*
 * Accepts a device when its lowercased vendor is "norvad" and its lowercased product is one of two
 * fixed names or the given extra name.
 */
#include "session/DeviceMatch.h"

bool IsInstrument(const QString& vendorName, const QString& productName, const QString& extraProductName)
{
    if (vendorName.toLower() != QLatin1String("norvad"))
        return false;
    const QString product = productName.toLower();
    return product == QLatin1String("vrx") || product == QLatin1String("norvad-mk") ||
           (!extraProductName.isEmpty() && product == extraProductName);
}
