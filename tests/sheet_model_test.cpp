// The sheet model's own operations.
#include "model/sheet_model.h"

#include <gtest/gtest.h>

#include <set>

namespace ei {
namespace {

TEST(SheetModel, ClearSetsTheSizedFieldsToZeroAndErasesTheSurface) {
  // The diameters of every winding and tap section, the tap sections' resistances and
  // weights, the flux density and the primary turns: what the next press sizes afresh.
  const std::set<DF> cleared = {DF::txtd10, DF::txtd20, DF::txtd30, DF::txtd40, DF::txtd50,
                                DF::txtd60, DF::txtd80, DF::txtd90, DF::txtd12, DF::txtd23,
                                DF::txtR12, DF::txtR23, DF::txtG12, DF::txtG23, DF::txtB,
                                DF::txtW1};
  DesignSheet sheet;
  for (std::string& text : sheet.texts) text = "9.5";
  sheet.surface = {"能绕下", "绕不下"};
  sheet.Select(Opt::opt9);
  ClearDesignSheet(sheet);
  EXPECT_TRUE(sheet.surface.empty());
  EXPECT_TRUE(sheet.On(Opt::opt9));  // the options stay
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const DF f = static_cast<DF>(i);
    EXPECT_EQ(sheet[f], cleared.count(f) ? "0" : "9.5") << Def(f).name;
  }
}

}  // namespace
}  // namespace ei
