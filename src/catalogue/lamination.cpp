#include "catalogue/lamination.h"

#include <array>

namespace ei {
namespace {

// From EI-48 up the sizes keep the standard proportions (centre leg twice the window
// width, window height three times it); the three smaller ones are their own shapes. A
// size is named by its overall width, so LamWidth repeats the key; the three inch-based
// sizes have fractional names.
constexpr std::array<CoreLaminationRow, 14> kLaminations = {{
    // EI      LamHeight LegWidth WinWidth WinHeight LamWidth PathLen
    {28,    {25,    8,    6,    17,   28,    5.85}},
    {35,    {29.5,  9.6,  7.7,  19.5, 35,    6.81}},
    {41,    {33,    13,   8,    21,   41,    8.15}},
    {48,    {40,    16,   8,    24,   48,    8.91}},
    {54,    {45,    18,   9,    27,   54,    10}},
    {57,    {47.5,  19,   9.5,  28.5, 57,    10.58}},
    {60,    {50,    20,   10,   30,   60,    11.14}},
    {66,    {55,    22,   11,   33,   66,    12.26}},
    {76.2,  {63.5,  25.4, 12.7, 38.1, 76.2,  14.15}},
    {85.8,  {71.5,  28.6, 14.3, 42.9, 85.8,  15.93}},
    {96,    {80,    32,   16,   48,   96,    17.83}},
    {105,   {87.5,  35,   17.5, 52.5, 105,   19.5}},
    {114,   {95,    38,   19,   57,   114,   21.17}},
    {133.2, {111,   44.4, 22.2, 66.6, 133.2, 24.7}},
}};

}  // namespace

std::span<const CoreLaminationRow> CoreLaminationTable() { return kLaminations; }

// EI is held in single precision, so the fractional sizes only match their key rounded to
// single: "76.2" on the sheet finds the row, "76" does not.
const CoreLamination* FindCoreLamination(float EI) {
  for (const CoreLaminationRow& row : kLaminations) {
    if (EI == static_cast<float>(row.key)) return &row.data;
  }
  return nullptr;
}

}  // namespace ei
