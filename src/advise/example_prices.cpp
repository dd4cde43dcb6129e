#include "advise/example_prices.h"

namespace ei::advise {

const ExamplePrice* ExampleMetalPrice(Metal m) {
  // prices_china.csv, "enamelled ROUND copper wire (ordinary), DERIVED price estimate = East-China
  // rod price + round-wire processing fee": 86.53 to 89.53 CNY/kg on 2025-07-08 (the East China
  // copper rod at 81,530 CNY/t and the round wire's processing fee of 5,000 to 8,000 CNY/t, both
  // rows of the same page); an estimate, not a published wire price.
  static constexpr ExamplePrice kCopper = {"86.53", "89.53", "2025-07-08",
                                           "漆包圆铜线估算：华东铜杆均价加圆线加工费，非公开报价"};
  switch (m) {
    case Metal::Copper: return &kCopper;
    // Enamelled aluminium wire: the table's row says NOT FOUND; copper-clad aluminium has no
    // row at all.
    case Metal::Clad: case Metal::Aluminium: return nullptr;
  }
  return nullptr;
}

const ExamplePrice& ExampleSteelPrice() {
  // prices_china.csv, "non-oriented silicon steel (high grade), price example": 8.5 CNY/kg,
  // undated, no grade and no source named, low reliability. The table's two grain-oriented
  // examples are not for the non-oriented laminations an EI core is punched from, and the
  // punched laminations' own price was not found.
  static constexpr ExamplePrice kSteel = {"8.5", "", "", "无取向硅钢（高牌号）的举例价，未注明牌号、日期与出处，可靠性低"};
  return kSteel;
}

}  // namespace ei::advise
