#pragma once
// The `fault` statement of a simulation setup file: one fault knob, the commands it acts on and when.
// SimulationSetup.h documents the statement.

#include "instrument/FaultPlan.h"
#include "instrument/SetupStatement.h"

namespace vrxsim {

// The rule of a statement whose first word is "fault"; throws the message for the line when it is wrong.
FaultRule ReadFaultStatement(const SetupStatement& statement);

} // namespace vrxsim
