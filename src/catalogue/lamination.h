// Core lamination data of the catalogued EI sizes (every stocked size but EI-120).
#pragma once

#include <span>

namespace ei {

struct CoreLamination {
  double LamHeight = 0;  // height of an E and an I laid together, mm
  double LegWidth = 0;   // width of the centre leg, mm
  double WinWidth = 0;   // width of one window, mm
  double WinHeight = 0;  // height of the windows, mm
  double LamWidth = 0;   // overall width, the EI number, mm
  double PathLen = 0;    // mean magnetic path length, cm
};

struct CoreLaminationRow {
  double key;  // the EI number of the size
  CoreLamination data;
};

// The catalogue rows, smallest size first.
std::span<const CoreLaminationRow> CoreLaminationTable();

// The laminations of size EI (matched as catalogue::SizeIndex does); nullptr when the size
// has none.
const CoreLamination* FindCoreLamination(float EI);

}  // namespace ei
