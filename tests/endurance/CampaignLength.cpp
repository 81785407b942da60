/*
 * Picks longForm whenever VRX_ENDURANCE is set, otherwise shortForm.
 */
#include "CampaignLength.h"

#include <QtGlobal>

int CampaignLength(int shortForm, int longForm)
{
    return qEnvironmentVariableIsSet("VRX_ENDURANCE") ? longForm : shortForm;
}
