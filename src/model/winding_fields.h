// The sheet fields of each winding: one row per winding, row 0 the primary (P1), rows 1 to
// 7 the secondaries S1 to S7, the same base as the winding rows of a run and the values
// shared with the cost sheet. The primary has no current, no-load voltage or computed load
// voltage field of its own: those entries are empty.
#pragma once

#include <array>
#include <optional>

#include "model/sheet_model.h"

namespace ei {

inline constexpr int kWindingCount = 8;  // the primary and seven secondaries
inline constexpr int kFirstSecondary = 1;

struct WindingFields {
  DF volts;                        // load voltage typed in (the primary voltage for row 0)
  std::optional<DF> amps;          // load current
  DF strands;                      // parallel strands
  DF diameter;                     // bare wire diameter
  DF turns;
  DF resistance;
  DF weight;                       // wire weight
  std::optional<DF> noLoadVolts;   // computed no-load voltage
  std::optional<DF> loadVolts;     // computed load voltage
};

// Row S6 keeps its diameter in txtd80 and row S7 in txtd90.
inline constexpr std::array<WindingFields, kWindingCount> kWindingFields = {{
    // volts     amps         strands      diameter     turns        resistance   weight
    // no-load      load
    {DF::cboU1, std::nullopt, DF::txtNpp, DF::txtd10, DF::TextN1, DF::txtR1, DF::txtG1,
     std::nullopt, std::nullopt},
    {DF::cboU2, DF::cboI2, DF::txtNaa, DF::txtd20, DF::TextN2, DF::TextR2, DF::txtG2,
     DF::txtU20, DF::txtU22},
    {DF::cboU3, DF::cboI3, DF::txtNbb, DF::txtd30, DF::TexTN3, DF::TextR3, DF::txtG3,
     DF::txtU30, DF::txtU33},
    {DF::cboU4, DF::cboI4, DF::txtNcc, DF::txtd40, DF::TextN4, DF::TextR4, DF::txtG4,
     DF::txtU40, DF::txtU44},
    {DF::cboU5, DF::cboI5, DF::txtNdd, DF::txtd50, DF::TextN5, DF::TextR5, DF::txtG5,
     DF::txtU50, DF::txtU55},
    {DF::cboU6, DF::cboI6, DF::txtNee, DF::txtd60, DF::TexTN6, DF::TextR6, DF::txtG6,
     DF::txtU60, DF::txtU66},
    {DF::cboU7, DF::cboI11, DF::txtNff, DF::txtd80, DF::TextN7, DF::TextR7, DF::txtG7,
     DF::txtU70, DF::txtU77},
    {DF::cboU8, DF::cboI12, DF::txtNgg, DF::txtd90, DF::TextN8, DF::TextR8, DF::txtG8,
     DF::txtU80, DF::txtU88},
}};

}  // namespace ei
