// The steps of a design run for the windings: wire metal, wire sizing from the bobbin's
// winding area, mean turn length, resistance and weight, corrected secondary turns, and the
// no-load and load voltages with the regulation.
#pragma once

#include "design/run_context.h"

namespace ei {

// Density and resistance constants of the primary's wire metal.
void PrimaryMaterial(RunContext& c);
// Sizes the primary (untapped, or its two tap sections) and works out resistance and weight.
void Primary(RunContext& c);
// Shows the primary's diameter, resistance and weight.
void WritePrimary(RunContext& c);
// Sizes S1 and then S2 to S7 while their load voltage is not 0, each with its
// resistance and weight and its fields.
void Secondaries(RunContext& c);
// Turns of the secondaries that give their load voltages behind the resistive drops; refuses
// where the primary's drop reaches U1 (RunContext::DropRefused).
void CorrectedTurns(RunContext& c);
// No-load and load voltage and regulation of the first secondary (S1), and the regulation
// E5new the next pass assumes.
void RegulationOfFirstSecondary(RunContext& c);
// Voltages and regulation of the secondaries S2 to S7 after the passes, while their turns
// are not 0.
void VoltagesOfLaterSecondaries(RunContext& c);

}  // namespace ei
