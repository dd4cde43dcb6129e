// What a good coil wound from the process sheet measures: the DC resistance of every winding
// from its wound length, strands and the metal's resistivity, within the wire's resistance
// spread and at the room's temperature; the no-load voltages and current; and the dielectric
// tests with the values the engineer keeps for the insulation kind.
#pragma once

#include <string_view>
#include <vector>

#include "design/wound_design.h"
#include "process/winding_plan.h"

namespace ei::process {

// A conductor metal of the wire frames at 20 °C.
struct Conductor {
  std::string_view metal;  // 铜, 铜包铝, 铝, as the frames name it
  double resistivity;      // Ω·mm²/m at 20 °C
  double alpha;            // 1/K, to take a resistance from 20 °C to the room's temperature
};
const Conductor& ConductorOf(std::string_view metal);

// The resistance at 20 °C of `lengthM` metres of wire, all `strands` strands together, of
// `bare` mm laid in parallel: each strand is lengthM / strands long.
double ResistanceAt20(double lengthM, double bare, int strands, const Conductor& c);

// What the insulation kinds and the test durations are called, and how long a test lasts.
const char* InsulationName(InsulationKind k);
const char* DurationName(TestDuration d);
double DurationSeconds(TestDuration d);
// The d.c. voltage of the insulation-resistance test, V.
inline constexpr double kInsulationTestVolts = 500;

// The test values of the planned `windings` of the run that left `wound`.
TestPlan PlanTests(const std::vector<PlannedWinding>& windings, const WoundDesign& wound,
                   const ProcessSettings& settings, const Calibration& calibration = {});

}  // namespace ei::process
