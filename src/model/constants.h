// The engineering constants of the design calculation, each named once. Every value is
// typed as the works' rules give it (3.1416, not a value computed from pi) and is used in
// the very place and order the rules write it, so naming one moves no digit.
#pragma once

namespace ei {

// Core and magnetic circuit.
inline constexpr double kSteelDensity = 7.85;     // g/cm3 of the lamination steel
inline constexpr double kSineEmf = 4.44;          // rms volts per turn of a sine flux: 4.44 f B A
inline constexpr double kStackingFactor = 0.96;   // share of the stack height that is iron
inline constexpr double kAutomaticFrequency = 50; // Hz the automatic core choice designs for

// Iron loss: the steel data give the specific loss Ps at 1.5 T and 50 Hz; it grows with the
// square of the flux density and with the frequency to the power 1.33 (hysteresis and
// eddy currents together).
inline constexpr double kLossFluxDensity = 1.5;      // T
inline constexpr double kLossFrequency = 50;         // Hz
inline constexpr double kLossFrequencyExponent = 1.33;

// Winding space.
inline constexpr double kFillShare = 0.9;         // share of a winding area its copper may fill
inline constexpr double kGongziFillShare = 0.45;  // 工字: primary and secondaries side by side
// The secondaries fill 98 % of their share of the winding area, split by their powers.
inline constexpr double kSecondaryFillShare = 0.98;
inline constexpr double kStrandMargin = 0.07;     // mm a strand may exceed the largest diameter
inline constexpr double kBuildPerArea = 3.5;      // mean-turn growth per mm2/mm of winding build

// Wire weight: 1.1 times the weight of the bare metal (1.0 for tap section 1-2, as the works'
// rule has it), in the units of the weight formula (g for Lw in 10 m, d in mm).
inline constexpr double kWireMetalFactor = 1100;
inline constexpr double kSection12MetalFactor = 1000;
inline constexpr double kEnamelFactor = 1000;  // enamel at 1 g/cm3, in the same units
inline constexpr double kResistanceAllowance = 5;  // mOhm added to a resistance before the cut
inline constexpr double kPi = 3.1416;
inline constexpr double kQuarterPi = 0.7854;
inline constexpr double kHalfPi = 1.57;

// Temperature rise: the copper and iron losses over the cooling surfaces of coil and core,
// weighted by the masses of copper and iron (an empirical rule of the works).
inline constexpr double kRiseScale = 600;
inline constexpr double kCopperMassWeight = 1.1;   // of the wire weight, in the numerator
inline constexpr double kCopperHeatShare = 0.59;   // of the wire weight, in the denominator
inline constexpr double kIronHeatShare = 0.48;     // of the core weight, in the denominator
inline constexpr double kOpenRiseStep = 0.063;     // open construction: 0.063 K per 0.1 of X
inline constexpr double kAdapterRiseFactor = 9.5;  // closed adapter case: 0.95 K per unit of X
inline constexpr double kAdapterRiseLimit = 150;   // K: an adapter above this is not designed
// Copper resistance rises by 1/254.5 per kelvin above 20 degrees ambient (234.5 + 20).
inline constexpr double kCopperTemperature = 254.5;

}  // namespace ei
