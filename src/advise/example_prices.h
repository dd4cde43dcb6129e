// Example unit prices to start the adviser's price table from: figures someone published, with
// the day they were set and what they were for. They are examples, never prices the
// engineer entered: the table shows them beside the fields, and a search uses one only once
// the engineer has taken it into a field.
#pragma once

#include "advise/advise_price.h"

namespace ei::advise {

struct ExamplePrice {
  const char* low;   // 元/Kg
  const char* high;  // the top of the range the figure was given with ("" for one figure)
  const char* date;  // the day it was set, yyyy-mm-dd ("" where none was given)
  const char* what;  // what was priced, and how far to trust it
};

// The example for a wire metal; nullptr where none was found.
const ExamplePrice* ExampleMetalPrice(Metal m);
// The one example for the lamination steel: it names no grade or finish, so it tells the
// grades no more apart than the cost sheet's one core price does.
const ExamplePrice& ExampleSteelPrice();

}  // namespace ei::advise
