// The sheet fields of each winding, indexed by winding number (1 the primary, 2 to 8 the
// secondaries of rows S1 to S7). Entries at index 0, and for the primary where it has no
// such field, repeat a neighbour and are never used.
#pragma once

#include "model/sheet_model.h"

namespace ei::wf {

inline constexpr DF kLoadVolts[9] = {DF::cboU1, DF::cboU1, DF::cboU2, DF::cboU3, DF::cboU4,
                                     DF::cboU5, DF::cboU6, DF::cboU7, DF::cboU8};
inline constexpr DF kLoadAmps[9] = {DF::cboI2, DF::cboI2, DF::cboI2, DF::cboI3, DF::cboI4,
                                    DF::cboI5, DF::cboI6, DF::cboI11, DF::cboI12};
inline constexpr DF kStrands[9] = {DF::txtNpp, DF::txtNpp, DF::txtNaa, DF::txtNbb, DF::txtNcc,
                                   DF::txtNdd, DF::txtNee, DF::txtNff, DF::txtNgg};
// Winding 7 (row S6) uses txtd80 and winding 8 (row S7) txtd90.
inline constexpr DF kDiameters[9] = {DF::txtd10, DF::txtd10, DF::txtd20, DF::txtd30, DF::txtd40,
                                     DF::txtd50, DF::txtd60, DF::txtd80, DF::txtd90};
inline constexpr DF kTurns[9] = {DF::TextN1, DF::TextN1, DF::TextN2, DF::TexTN3, DF::TextN4,
                                 DF::TextN5, DF::TexTN6, DF::TextN7, DF::TextN8};
inline constexpr DF kResistances[9] = {DF::txtR1, DF::txtR1, DF::TextR2, DF::TextR3, DF::TextR4,
                                       DF::TextR5, DF::TextR6, DF::TextR7, DF::TextR8};
inline constexpr DF kWeights[9] = {DF::txtG1, DF::txtG1, DF::txtG2, DF::txtG3, DF::txtG4,
                                   DF::txtG5, DF::txtG6, DF::txtG7, DF::txtG8};
inline constexpr DF kNoLoadVolts[9] = {DF::txtU20, DF::txtU20, DF::txtU20, DF::txtU30, DF::txtU40,
                                       DF::txtU50, DF::txtU60, DF::txtU70, DF::txtU80};
inline constexpr DF kComputedLoadVolts[9] = {DF::txtU22, DF::txtU22, DF::txtU22, DF::txtU33,
                                             DF::txtU44, DF::txtU55, DF::txtU66, DF::txtU77,
                                             DF::txtU88};

}  // namespace ei::wf
