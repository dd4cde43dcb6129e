// The magnetic and thermal formulas of a design pass: numbers in, numbers out. A value no
// field may show refuses the run (model/guarded.h).
#pragma once

#include "catalogue/lamination.h"
#include "model/constants.h"

namespace ei {

// 4.44 f x A with the iron section A of the centre leg (leg width times stack times the
// stacking factor 0.96, mm2). With x the flux density B it is 10^6 times the rms volts of
// one turn; with x the turns N1, 10^6 times the rms volts per tesla.
inline double SineEmfProduct(double F, double x, double legWidth, double H) {
  return kSineEmf * F * x * kStackingFactor * legWidth * H;
}

// Core weight, kg cut to whole grams: the lamination face less its two windows, times the
// stack, times the steel density (mm3 -> kg).
double CoreWeightKg(const CoreLamination& L, double H);

// Default flux density of a size, T: the smaller the core, the harder it may be driven.
double DefaultFluxDensity(float EI);

// Iron loss, W cut to whole mW: the specific loss Ps (W/kg at 1.5 T, 50 Hz) times the core
// weight Gc (kg), scaled with the square of b (T) and with F (Hz) to the power 1.33.
double IronLoss(double Ps, double Gc, double b, double F);

// Cooling surfaces, cm2: of the coil, and of the core with stack H (mm).
double CoilSurface(const CoreLamination& L);
double CoreSurface(const CoreLamination& L, double H);
// The loss-to-surface figure X of the temperature rule, from copper and iron loss (W), core
// weight Gc (kg), wire weight Gw (g) and the two cooling surfaces.
double HeatFigure(double Pm, double Pc, double Gc, double Gw, double Scoil, double Score);
// Temperature rise (K) of the open construction and of the closed adapter case, which runs
// hotter.
double OpenRise(double X);
double AdapterRise(double X);
// The factor by which copper resistance has risen at a rise of T3 above the ambient.
double HotResistanceFactor(double T3);

}  // namespace ei
