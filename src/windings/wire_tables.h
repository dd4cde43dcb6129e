// The enamelled round-wire catalogue (0.045 mm to 2.5 mm bare) and its three lookups.
#pragma once

#include <cstddef>
#include <span>

namespace ei::windings {

// One rule of the StandardWire and EnamelBuild lookups: the value it sets once the diameter
// reaches the threshold (mm).
struct WireRule {
  double threshold;
  double value;
};

// One row of the OverallDiameter lookup: it holds for bare diameters at or below the
// threshold. Eb is the enamel build the row sets as well, 0 where it sets none.
struct OverallDiameterRow {
  double threshold;
  double Dstd;
  double Dov;
  double Eb;
};

// The catalogue rules in the order they are applied. In StandardWireRules the first
// kStrictStandardWireRules test "above", the rest "at or above".
inline constexpr std::size_t kStrictStandardWireRules = 7;
std::span<const WireRule> StandardWireRules();
std::span<const WireRule> EnamelBuildRules();
std::span<const OverallDiameterRow> OverallDiameterRows();

// The lookups share three working values, each 0 at the start of a calculation; a lookup
// that matches no row leaves them as the last matching lookup set them.
struct WireLookups {
  double Dstd = 0;  // standard bare diameter, mm
  double Eb = 0;    // enamel build (increase of the diameter by the enamel), mm
  double Dov = 0;   // maximum overall diameter, mm

  // Largest standard bare diameter whose threshold the available overall diameter Da
  // reaches (the first seven rules strictly above, the rest at or above). Returns Dstd.
  double StandardWire(double Da);
  // Enamel build of a bare diameter (last rule at or below d wins). Returns Eb.
  double EnamelBuild(double d);
  // The same for a single-precision diameter, compared with each threshold in single.
  double EnamelBuildSingle(float d);
  // First row whose threshold is at or above d: sets Dstd and Dov (and Eb for 0.056 mm).
  void OverallDiameter(double d);
  void OverallDiameterSingle(float d);
};

}  // namespace ei::windings
