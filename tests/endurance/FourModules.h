#pragma once
// The instrument of the campaign.

#include "instrument/InstrumentConfig.h"

// The demonstration instrument with a copy of module I in slot IV, so that all 24 quantities are there;
// its modules start at once.
vrxsim::InstrumentConfig FourModules();
