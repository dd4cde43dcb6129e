/*
 * The caller's rounds run through these formulas in a loop: losses, weights and surfaces make the
 * heat figure, that gives the rise, and the rise gives the resistance factor scaling the next
 * round's copper loss. The last frequency power is the one value kept between calls.
 */
#include "design/formulas.h"

#include <cmath>

#include "model/guarded.h"
#include "model/text_form.h"

namespace ei {

double CoreWeightKg(const CoreLamination& L, double H) {
  return CutToThousandths((L.LamHeight * L.LamWidth - 2 * (L.WinWidth * L.WinHeight)) * H * kSteelDensity * 1e-6);
}

double DefaultFluxDensity(float EI) {
  double B = 0;
  // Later tests overwrite earlier ones, so the thresholds must stay ascending: 40 gives 1.7, 41
  // gives 1.55, and zero or less stays 0.
  if (EI > 0) B = 1.9;
  if (EI > 34) B = 1.7;
  if (EI > 40) B = 1.55;
  if (EI > 57) B = 1.25;
  return B;
}

namespace {

// (f / 50)^1.33. The frequency is the same for every iron loss of a run and mostly from run
// to run, so the last power is kept (per thread: runs go on in parallel).
double FrequencyFactor(double F) {
  thread_local double lastF = kLossFrequency,
                      lastFactor = std::pow(kLossFrequency / kLossFrequency, kLossFrequencyExponent);
  // 0 and -0 compare equal, hence the sign test; a NaN never matches and is worked out again.
  if (F != lastF || std::signbit(F) != std::signbit(lastF)) {
    lastFactor = std::pow(F / kLossFrequency, kLossFrequencyExponent);
    lastF = F;
  }
  return lastFactor;
}

}  // namespace

double IronLoss(double Ps, double Gc, double b, double F) {
  const double t = b / kLossFluxDensity;
  return CutToThousandths(Finite(Ps * Gc * (t * t) * FrequencyFactor(F), "铁损"));
}

double CoilSurface(const CoreLamination& L) {
  return 0.02 * ((L.LegWidth + kPi * L.WinWidth) * L.WinHeight + L.LegWidth * L.WinWidth +
                 kHalfPi * (L.WinWidth * L.WinWidth));
}

double CoreSurface(const CoreLamination& L, double H) {
  // One LamWidth by H side is left out.
  return 0.01 * (2 * (L.LamHeight + L.LamWidth) * H - L.LamWidth * H +
                 2 * (L.LamWidth * L.LamHeight - L.WinHeight * (L.LegWidth + 2 * L.WinWidth)));
}

double HeatFigure(double Pm, double Pc, double Gc, double Gw, double Scoil, double Score) {
  // Gc is in kg and Gw in g, hence the 1000.
  return Div(kRiseScale * (Pm + Pc) * (1000 * Gc + kCopperMassWeight * Gw),
             (kCopperHeatShare * Gw + kIronHeatShare * 1000 * Gc) * (Scoil + Score),
             "铁心与线圈的散热");
}

// Whole tenths of X count: 3.47 gives 34 steps.
double OpenRise(double X) { return kOpenRiseStep * Int(10 * X); }
double AdapterRise(double X) { return 0.1 * Int(kAdapterRiseFactor * X); }

double HotResistanceFactor(double T3) { return (kCopperTemperature + T3) / kCopperTemperature; }

}  // namespace ei
