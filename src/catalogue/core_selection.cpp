#include "catalogue/core_selection.h"

#include <array>

namespace ei::catalogue {
namespace {

// Rated output power per core at 50 Hz, one table per allowed regulation: the tighter
// the regulation, the bigger the core for the same power. Only the 10 % class reaches the
// large sizes, and from 60 W up it also fixes a reduced flux density for them. The rows
// are scanned in the order listed, not sorted by size; in places a band steps back to the
// smaller size with a taller stack (41 -> 48 -> 41, 114 -> 133.2 -> 114).
constexpr std::array<SelectionRow, 51> kTable10 = {{
    {0.29, "28", "11.5", "", false},
    {0.7, "35", "11.5", "", false},
    {0.75, "35", "13.5", "", false},
    {1.2, "35", "15.5", "", false},
    {2.2, "41", "13.5", "", false},
    {3, "41", "16.5", "", false},
    {4.7, "41", "20", "", false},
    {5, "48", "16", "", false},
    {5.8, "41", "24.5", "", false},
    {7.2, "41", "26.5", "", false},
    {8.1, "48", "21", "", false},
    {9, "48", "23.5", "", false},
    {11.3, "48", "26.5", "", false},
    {13.1, "", "", "", true},  // EI-48 x 30.5 or EI-57 x 19, the engineer's choice
    {15.5, "57", "22", "", false},
    {17.5, "48", "34", "", false},
    {20, "57", "25", "", false},
    {22, "48", "40", "", false},
    {26, "57", "30", "", false},
    {37, "66", "28", "", false},
    {48, "66", "32", "", false},
    {56, "66", "36", "", false},
    {60, "76.2", "24", "1.55", false},
    {75, "76.2", "33", "1.55", false},
    {83, "76.2", "33.5", "1.55", false},
    {90, "76.2", "40.5", "1.55", false},
    {95, "76.2", "42.5", "1.55", false},
    {105, "76.2", "50.5", "1.55", false},
    {115, "85.8", "42", "1.55", false},
    {120, "85.8", "45", "1.55", false},
    {125, "96", "30", "1.55", false},
    {130, "85.8", "50", "1.55", false},
    {145, "96", "40", "1.55", false},
    {160, "96", "45", "1.45", false},
    {170, "96", "50", "1.4", false},
    {200, "96", "55", "1.45", false},
    {215, "96", "60", "1.45", false},
    {225, "96", "65", "1.4", false},
    {230, "105", "50", "1.4", false},
    {250, "114", "50", "1.35", false},
    {270, "105", "65", "1.4", false},
    {300, "114", "60", "1.3", false},
    {350, "114", "70", "1.25", false},
    {360, "133.2", "55", "1.25", false},
    {380, "114", "80", "1.2", false},
    {390, "133.2", "60", "1.25", false},
    {420, "133.2", "65", "1.2", false},
    {440, "133.2", "70", "1.2", false},
    {460, "133.2", "75", "1.15", false},
    {480, "133.2", "80", "1.15", false},
    {500, "133.2", "85", "1.15", false},
}};

constexpr std::array<SelectionRow, 18> kTable15 = {{
    {0.7, "28", "11.5", "", false},
    {1.15, "35", "11.5", "", false},
    {1.3, "35", "13.5", "", false},
    {1.9, "35", "15.5", "", false},
    {3.5, "41", "13.5", "", false},
    {5, "41", "16.5", "", false},
    {6.8, "41", "20", "", false},
    {8.7, "41", "24.5", "", false},
    {11, "41", "26.5", "", false},
    {13.3, "48", "21", "", false},
    {15, "48", "23.5", "", false},
    {18, "48", "26.5", "", false},
    {20.5, "57", "19", "", false},
    {22, "48", "30.5", "", false},
    {25, "57", "22", "", false},
    {29, "57", "25", "", false},
    {30.5, "48", "40", "", false},
    {38, "57", "30", "", false},
}};

constexpr std::array<SelectionRow, 13> kTable20 = {{
    {0.98, "28", "11.5", "", false},
    {1.7, "35", "11.5", "", false},
    {1.9, "35", "13.5", "", false},
    {2.6, "35", "15.5", "", false},
    {4.5, "41", "13.5", "", false},
    {6.7, "41", "16.5", "", false},
    {9.5, "41", "20", "", false},
    {13.2, "41", "24.5", "", false},
    {14, "41", "26.5", "", false},
    {15.5, "48", "21", "", false},
    {20, "48", "23.5", "", false},
    {23, "48", "26.5", "", false},
    {24, "57", "19", "", false},
}};

constexpr std::array<SelectionRow, 11> kTable25 = {{
    {1.15, "28", "11.5", "", false},
    {2.1, "35", "11.5", "", false},
    {2.5, "35", "13.5", "", false},
    {3.5, "35", "15.5", "", false},
    {6.2, "41", "13.5", "", false},
    {8.5, "41", "16.5", "", false},
    {11, "41", "20", "", false},
    {12.5, "48", "16", "", false},
    {15, "41", "24.5", "", false},
    {16.8, "41", "26.5", "", false},
    {18, "48", "21", "", false},
}};

constexpr std::array<SelectionRow, 8> kTable30 = {{
    {1.6, "28", "11.5", "", false},
    {2.5, "35", "11.5", "", false},
    {3, "35", "13.5", "", false},
    {4, "35", "15.5", "", false},
    {7, "41", "13.5", "", false},
    {9.5, "41", "16.5", "", false},
    {13.2, "41", "20", "", false},
    {19, "41", "26.5", "", false},
}};

// The classes from the tightest regulation up; a power beyond a class's last row is
// looked up in the classes before it, down to the 10 % table.
constexpr std::array<std::span<const SelectionRow>, 5> kTables = {
    kTable10, kTable15, kTable20, kTable25, kTable30};

constexpr std::size_t ClassIndex(int regulationClass) {
  switch (regulationClass) {
    case 15: return 1;
    case 20: return 2;
    case 25: return 3;
    case 30: return 4;
    default: return 0;
  }
}

}  // namespace

int RegulationClass(double r) {
  if (r <= 10) return 10;
  if (r <= 15) return 15;
  if (r <= 20) return 20;
  if (r <= 25) return 25;
  if (r <= 30) return 30;
  return 10;
}

std::span<const SelectionRow> SelectionTable(int regulationClass) {
  return kTables[ClassIndex(regulationClass)];
}

const SelectionRow* SelectCore(double P2, int regulationClass) {
  for (std::size_t t = ClassIndex(regulationClass) + 1; t-- > 0;) {
    for (const SelectionRow& row : kTables[t]) {
      if (P2 <= row.bound) return &row;
    }
  }
  return nullptr;
}

}  // namespace ei::catalogue
