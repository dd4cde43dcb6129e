// The cost sheet prices the design the shared values describe.
#include "cost/cost_sheet.h"

#include <gtest/gtest.h>

#include "design/run_design.h"
#include "test_host.h"

namespace ei {
namespace {

// RunCost puts this text into txtRO unchanged.
const std::string kDate = "2026年12月22日星期二";

// A design without wire is no error: the run succeeds, the winding prices stay empty and the core
// costs "0", which leaves only the fixed items in the quote.
TEST(CostSheet, DefaultSheetBeforeAnyDesign) {
  CostSheet sheet;
  DesignShared none;
  ASSERT_TRUE(cost::RunCost(sheet, none, kDate).done);
  EXPECT_EQ(sheet[CF::txtG13], "0");
  for (CF f : {CF::txtJ1, CF::txtJ2, CF::txtJ5, CF::txtJ8}) EXPECT_EQ(sheet[f], "");
  EXPECT_EQ(sheet[CF::txtQ5], "1.575");  // (1 yuan of leads, cut to the cent, + 0.05) x 1.5
  EXPECT_EQ(sheet[CF::txtRO], kDate);
  EXPECT_EQ(sheet[CF::TxtEI], "0");
}

// Wire weight is in grams and core weight in kilograms, while both prices are per kilogram: 100 /
// 1000 x 60 = 6 and 0.25 x 8 = 2.
TEST(CostSheet, WireAndCorePrices) {
  CostSheet sheet;
  DesignShared d;
  d.D[0] = 0.3f;
  d.G[0] = 100;
  d.Gc = 0.25f;
  sheet[CF::txtX1] = "60";
  ASSERT_TRUE(cost::RunCost(sheet, d, kDate).done);
  EXPECT_EQ(sheet[CF::txtJ1], "6");   // 100 g at 60 yuan/kg
  EXPECT_EQ(sheet[CF::txtG13], "2");  // 0.25 kg at 8 yuan/kg
  EXPECT_EQ(sheet[CF::txtJ2], "");    // winding 2 has no wire: the pricing stops
  EXPECT_EQ(sheet[CF::txtQ5], "13.575");  // (2 + 6 + 1 + 0.05) x 1.5
}

TEST(CostSheet, PricingStopsAtTheFirstWindingWithoutWire) {
  DesignShared d;
  for (int k = 0; k < 3; ++k) {
    d.D[k] = 0.5f;
    d.G[k] = 10;
  }
  d.D[4] = 0.4f;  // a later winding with wire after a gap is not priced
  d.G[4] = 10;
  CostSheet sheet;
  for (CF f : {CF::txtX1, CF::txtX2, CF::txtX3, CF::txtX4, CF::txtX5}) sheet[f] = "50";
  ASSERT_TRUE(cost::RunCost(sheet, d, kDate).done);
  EXPECT_EQ(sheet[CF::txtJ3], "0.5");
  EXPECT_EQ(sheet[CF::txtJ4], "");
  EXPECT_EQ(sheet[CF::txtJ5], "");

  DesignShared firstSecondaryWithout = d;
  firstSecondaryWithout.D[1] = 0;
  // The sheet still holds the prices of the first run, among them "0.5" in txtJ3. With the gap now
  // at winding 2, the run has to empty txtJ2 and txtJ3, or old prices would stay beside the new
  // design.
  ASSERT_TRUE(cost::RunCost(sheet, firstSecondaryWithout, kDate).done);
  EXPECT_EQ(sheet[CF::txtJ1], "0.5");
  EXPECT_EQ(sheet[CF::txtJ2], "");
  EXPECT_EQ(sheet[CF::txtJ3], "");
}

TEST(CostSheet, LabourFactorScalesTheQuoteAlone) {
  DesignShared d;
  d.D[0] = 0.3f;
  d.G[0] = 100;
  d.Gc = 0.25f;
  CostSheet at15;
  at15[CF::txtX1] = "60";
  cost::RunCost(at15, d, kDate);
  // The copy is taken after the first run, so the second run works over filled results. Only the
  // factor differs: 9.05 x 1.2 = 10.86 against 9.05 x 1.5 = 13.575.
  CostSheet at12 = at15;
  at12[CF::cboX9] = "1.2";
  cost::RunCost(at12, d, kDate);
  EXPECT_EQ(at12[CF::txtQ5], "10.86");
  // Sweeping all fields, not just the prices, shows that the factor leaks into nothing but the
  // quote.
  for (std::size_t i = 0; i < kCostFieldCount; ++i)
    if (static_cast<CF>(i) != CF::txtQ5 && static_cast<CF>(i) != CF::cboX9) {
      EXPECT_EQ(at12.texts[i], at15.texts[i]) << CostFields()[i].name;
    }
}

TEST(CostSheet, CorePriceUsesTheSingleProductOfGc) {
  // 100 x 0.211 in single precision is 21.1000004; in double 21.0999996.
  DesignShared d;
  d.Gc = 0.211f;
  CostSheet sheet;
  // A price of 5 puts the product on the edge of a cent: 21.1000004 x 5 is just over 105.5 and
  // rounds to 106, while 21.0999996 x 5 is just under and would give 1.05.
  sheet[CF::txtG12] = "5";
  cost::RunCost(sheet, d, kDate);
  EXPECT_EQ(sheet[CF::txtG13], "1.06");  // 105.5 cents round up; in double they would not
}

TEST(CostSheet, RefusesPricesThatAreNoNumbersAndKeepsEveryField) {
  for (CF f : {CF::txtX1, CF::txtX8, CF::txtY4, CF::txtV3, CF::txtX12, CF::txtG12, CF::txtX13,
               CF::cboX9}) {
    CostSheet sheet;
    sheet[f] = "元";
    const CostSheet before = sheet;
    // The design has no wire, yet a bad wire price is still refused: prices are read whether or
    // not their winding gets priced.
    cost::CostResult r = cost::RunCost(sheet, DesignShared{}, kDate);
    EXPECT_FALSE(r.done) << Def(f).name;
    EXPECT_EQ(r.message, "「" + FieldWords(Def(f)) + "」不是数字");
    // A refused run leaves the whole sheet as it was, so no result may be written before every
    // price has been read.
    EXPECT_EQ(sheet, before);
  }
  CostSheet empty;
  // An empty factor counts as no number; it is not taken as zero or replaced by a default.
  empty[CF::cboX9] = "";
  const CostSheet before = empty;
  cost::CostResult r = cost::RunCost(empty, DesignShared{}, kDate);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, "「" + FieldWords(Def(CF::cboX9)) + "」不是数字");
  EXPECT_EQ(empty, before);
}

TEST(CostSheet, RefusesPricesBeyondTheRangeOfNumbersAndKeepsEveryField) {
  DesignShared d;
  // Winding 1 needs wire here, or the huge wire price of the first case would never enter a
  // calculation.
  d.D[0] = 0.3f;
  d.G[0] = 100;
  d.Gc = 0.25f;
  // Each text is a finite double by itself, so reading succeeds and the arithmetic overflows:
  // 1e308 + 1e308 passes the largest double, about 1.8e308, and 1e300 x 1e300 does so by far.
  const struct {
    std::vector<std::pair<CF, const char*>> prices;
    const char* what;
  } cases[] = {
      {{{CF::txtX1, "1e308"}}, "a wire price"},
      {{{CF::txtX12, "1e308"}, {CF::txtX13, "1e308"}}, "the subtotal"},
      {{{CF::txtX12, "1e300"}, {CF::cboX9, "1e300"}}, "the quote"},
  };
  for (const auto& k : cases) {
    CostSheet sheet;
    for (auto& [f, t] : k.prices) sheet[f] = t;
    const CostSheet before = sheet;
    cost::CostResult r = cost::RunCost(sheet, d, kDate);
    EXPECT_FALSE(r.done) << k.what;
    EXPECT_EQ(r.message, "价格超出计算范围") << k.what;
    EXPECT_EQ(sheet, before) << k.what;
  }
}

// RunDesign has to come first, because it fills the shared values that RunCost prices. Wire and
// core prices are rounded to the cent, not cut: 24.16 g gives 1.4496 and shows 1.45, and 0.211 kg
// gives 1.688 and shows 1.69. The default design has a single secondary, so txtJ3 stays empty.
TEST(CostSheet, PricesTheDesignJustCalculated) {
  Workbook book;
  test::FakeHost host;
  ASSERT_EQ(RunDesign(book.design, book.shared, host).outcome, Outcome::Fits);
  book.cost[CF::txtX1] = "60";
  book.cost[CF::txtX2] = "60";
  ASSERT_TRUE(cost::RunCost(book.cost, book.shared, kDate).done);
  EXPECT_EQ(book.cost[CF::TxtEI], "41");
  EXPECT_EQ(book.cost[CF::txtH], "26.5");
  EXPECT_EQ(book.cost[CF::txtG11], "0.211");
  EXPECT_EQ(book.cost[CF::txtd10], book.design[DF::txtd10]);
  EXPECT_EQ(book.cost[CF::txtG2], book.design[DF::txtG2]);
  EXPECT_EQ(book.cost[CF::txtJ1], "1.35");  // 22.52 g at 60 yuan/kg
  EXPECT_EQ(book.cost[CF::txtJ2], "1.45");  // 24.16 g
  EXPECT_EQ(book.cost[CF::txtJ3], "");
  EXPECT_EQ(book.cost[CF::txtG13], "1.69");  // 0.211 kg at 8 yuan/kg
}

}  // namespace
}  // namespace ei
