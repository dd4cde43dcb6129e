// The design space of the adviser: the values of every variable and the order of the
// candidates (core slowest, flux density fastest).
#include <algorithm>
#include <cmath>

#include "advise/advise.h"
#include "catalogue/lamination.h"
#include "catalogue/stack_prompt.h"
#include "compare/core_compare.h"
#include "design/formulas.h"
#include "design/run_design.h"
#include "advise/slot_host.h"
#include "model/text_form.h"

namespace ei::advise {

// The table is indexed by the enumerator's value, so its order must follow Variable's. If
// kVariableCount grows without a new text here, the last entry is a null pointer and the compiler
// says nothing.
const char* VariableKey(Variable v) {
  static const char* const kKeys[kVariableCount] = {"core",  "grade",  "finish", "primary_metal",
                                                    "secondary_metal", "bobbin", "flux"};
  return kKeys[static_cast<int>(v)];
}

// Indexed like VariableKey's table, so a change to the order of Variable has to be made in both.
const char* VariableWords(Variable v) {
  static const char* const kWords[kVariableCount] = {"铁心与迭厚", "铁心材料", "铁心状态", "初级导线",
                                                     "次级导线", "胶心形状", "磁通密度"};
  return kWords[static_cast<int>(v)];
}

const char* BobbinWords(Bobbin b) {
  switch (b) {
    case Bobbin::Taozhuang: return "套装";
    case Bobbin::Gongzi: return "工字";
    case Bobbin::WangziPrimaryBig: return "王字 初级大";
    case Bobbin::WangziSecondaryBig: return "王字 次级大";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // warn when a new Bobbin is not handled.
  return "套装";
}

const char* ObjectiveKey(Objective o) {
  switch (o) {
    case Objective::Price: return "price";
    case Objective::Weight: return "weight";
    case Objective::Loss: return "loss";
    case Objective::Efficiency: return "efficiency";
  }
  return "price";
}

const char* ReasonWords(Reason r) {
  switch (r) {
    case Reason::None: return "";
    case Reason::DoesNotFit: return "绕不下";
    case Reason::Temperature: return "温升";
    case Reason::Check: return "校核不通过";
    case Reason::Refused: return "不能计算";
  }
  return "不能计算";
}

namespace {

// The core of a sheet that leaves the core to the automatic choice: the sheet run once.
bool ChosenCore(const DesignSheet& start, CoreStack& out, std::string& why) {
  // The run writes its choice into the sheet's own core fields, so it works on a copy and start
  // stays as the candidates need it. SlotHost answers the slot question with its initial "0" and
  // cancels every other prompt.
  DesignSheet sheet = start;
  DesignShared shared;
  SlotHost host;
  RunResult r = RunDesign(sheet, shared, host);
  if (r.outcome == Outcome::Refused) {
    why = r.message;
    return false;
  }
  out = {sheet[DF::TxtEI], sheet[DF::txtH]};
  return true;
}

// The sheet's style does not say which winding gets the big slot, so 王字 maps to the primary one
// here and BuildSpace adds the other.
Bobbin BobbinOfSheet(const DesignSheet& s) {
  switch (BobbinStyleOf(s)) {
    case BobbinStyle::Gongzi: return Bobbin::Gongzi;
    case BobbinStyle::Wangzi: return Bobbin::WangziPrimaryBig;
    case BobbinStyle::Taozhuang: break;
  }
  return Bobbin::Taozhuang;
}

// The grid as texts for txtB, each value rounded to 0.0001 T so that it reads back exactly as
// written.
bool GridTexts(const FluxGrid& g, std::vector<std::string>& out, std::string& why) {
  // The comparisons are written negated so that a NaN, which fails every comparison, is refused
  // too.
  if (!(g.step > 0) || !(g.from > 0) || !(g.to >= g.from) || !std::isfinite(g.to) ||
      (g.to - g.from) / g.step > 1000) {
    why = "磁通密度范围不可用：起点、终点须为正数，步长为正且不超过 1000 步";
    return false;
  }
  // The 1e-9 keeps the end point when the division falls just short of a whole number: from 1.0 to
  // 1.2 by 0.1 it gives 1.9999999999999996, which floor alone would cut to 1. With it n is 3: 1,
  // 1.1 and 1.2.
  const int n = static_cast<int>(std::floor((g.to - g.from) / g.step + 1e-9)) + 1;
  for (int i = 0; i < n; ++i) {
    const double v = std::floor((g.from + i * g.step) * 10000 + 0.5) / 10000;
    std::string text = FormatDouble(v);
    // Steps finer than the rounding repeat a text: 1, 1.00002 and 1.00004 all become "1", and one
    // is kept. BuildSpace passes a list already holding "0", so a first value that rounds to 0 is
    // dropped as well.
    if (out.empty() || out.back() != text) out.push_back(std::move(text));
  }
  return true;
}

}  // namespace

// Fills one list of values per variable, the full list where the variable is free and the sheet's
// own value where it is not, then numbers the combinations core by core. On failure `why` is set
// and a default Space is returned, so partly filled lists do not get out.
Space BuildSpace(const Workbook& book, const Settings& settings, std::string& why) {
  Space sp;
  const DesignSheet& sheet = book.design;
  sp.start = sheet;
  ClearDesignSheet(sp.start);
  sp.start.Select(Opt::opt11);  // the catalogue bobbin, no size prompts
  sp.start.Select(Opt::opt13);  // no report

  if (settings.Free(Variable::Core)) {
    for (const catalogue::CoreSize& size : catalogue::kCoreSizes) {
      if (FindCoreLamination(static_cast<float>(size.ei)) == nullptr) continue;
      for (const std::string& stack : catalogue::StackTexts(size))
        sp.cores.push_back({std::string(size.text), stack});
    }
  } else {
    const std::optional<float> ei = ParseSingle(sheet[DF::TxtEI]);
    const std::optional<float> h = ParseSingle(sheet[DF::txtH]);
    if (!ei || !h) {
      why = "铁心尺寸或迭厚不是数字";
      return {};
    }
    // A size of 0 leaves the core to the automatic choice, and the stack is then ignored, though
    // it must still read as a number. A stack of 0 with a given size tries each stack listed for
    // that size. An empty text is no number and has been refused above.
    if (*ei == 0) {
      CoreStack chosen;
      if (!ChosenCore(sp.start, chosen, why)) return {};
      sp.cores.push_back(chosen);
    } else if (*h == 0) {
      for (const std::string& stack : catalogue::StackTexts(catalogue::StockedSizeOf(*ei)))
        sp.cores.push_back({sheet[DF::TxtEI], stack});
    } else {
      sp.cores.push_back({sheet[DF::TxtEI], sheet[DF::txtH]});
    }
  }

  if (settings.Free(Variable::Grade)) sp.grades.assign(kGrades.begin(), kGrades.end());
  else sp.grades = {sheet[DF::cboH50]};
  // gradeRows runs parallel to grades, so one index c.grade serves both.
  for (const std::string& grade : sp.grades) sp.gradeRows.push_back(GradeRow(grade));
  if (settings.Free(Variable::Finish)) sp.finishes = {Opt::opt3, Opt::opt4};
  else sp.finishes = {sheet.Selected(Frame::FrameH18)};
  if (settings.Free(Variable::PrimaryMetal)) sp.primaryMetals = {Opt::opt14, Opt::opt15, Opt::opt16};
  else sp.primaryMetals = {sheet.Selected(Frame::Frame1)};
  if (settings.Free(Variable::SecondaryMetal)) sp.secondaryMetals = {Opt::opt17, Opt::opt18, Opt::opt19};
  else sp.secondaryMetals = {sheet.Selected(Frame::Frame2)};
  if (settings.Free(Variable::Bobbin)) {
    sp.bobbins = {Bobbin::Taozhuang, Bobbin::Gongzi, Bobbin::WangziPrimaryBig, Bobbin::WangziSecondaryBig};
  } else {
    sp.bobbins = {BobbinOfSheet(sheet)};
    // The slot question is not on the sheet: a 王字 bobbin is tried both ways.
    if (sp.bobbins[0] == Bobbin::WangziPrimaryBig) sp.bobbins.push_back(Bobbin::WangziSecondaryBig);
  }
  if (settings.Free(Variable::Flux)) {
    // "0" stands for the size's default density. It must stay at index 0, because the search for a
    // duplicate of that default below starts at 1.
    sp.fluxes = {"0"};
    if (!GridTexts(settings.grid, sp.fluxes, why)) return {};
  } else {
    sp.fluxes = {sheet[DF::txtB]};
  }

  // The combinations for one core at one flux density; with all five lists free this is 4 * 2 * 3
  // * 3 * 4 = 288.
  const std::uint64_t base = sp.grades.size() * sp.finishes.size() * sp.primaryMetals.size() *
                             sp.secondaryMetals.size() * sp.bobbins.size();
  std::uint64_t total = 0;
  for (const CoreStack& core : sp.cores) {
    // The casts to 32 bits can only lose digits when the total is far beyond the limit checked
    // after the loop, and the lists are then discarded. ChoiceOf relies on these starts being in
    // ascending order.
    sp.firstOfCore.push_back(static_cast<std::uint32_t>(total));
    std::size_t fluxes = sp.fluxes.size();
    // -1 means that no grid value is left out for this core.
    sp.skipFlux.push_back(-1);
    if (settings.Free(Variable::Flux)) {
      // A grid value equal to the size's default designs the same transformer as "0".
      const std::optional<float> ei = ParseSingle(core.ei);
      const double def = ei ? DefaultFluxDensity(*ei) : 0;
      for (std::size_t f = 1; f < sp.fluxes.size(); ++f) {
        // The grid texts came from FormatDouble, so they parse. They rise without repeats, so at
        // most one equals the default and fluxes drops by one at most.
        if (*ParseDouble(sp.fluxes[f]) == def) {
          sp.skipFlux.back() = static_cast<int>(f);
          --fluxes;
        }
      }
    }
    sp.perCore.push_back(static_cast<std::uint32_t>(base * fluxes));
    total += base * fluxes;
  }
  if (total > 50'000'000) {
    why = "候选方案太多";
    return {};
  }
  sp.count = static_cast<std::uint32_t>(total);
  return sp;
}

// Undoes the numbering of BuildSpace by reading the index as a number whose digits have different
// bases. index must be below sp.count. With cores starting at 0 and 576, two flux densities and
// four bobbins, index 580 is core 1 with rest 4: flux 0 leaves 2, bobbin 2 leaves 0, and the other
// choices are 0.
Choice ChoiceOf(const Space& sp, std::uint32_t index) {
  Choice c;
  // upper_bound finds the first core that starts after index, so the core wanted is the one before
  // it.
  const auto it = std::upper_bound(sp.firstOfCore.begin(), sp.firstOfCore.end(), index);
  c.core = static_cast<int>(it - sp.firstOfCore.begin()) - 1;
  std::uint32_t rest = index - sp.firstOfCore[c.core];
  const std::uint32_t fluxes =
      static_cast<std::uint32_t>(sp.fluxes.size()) - (sp.skipFlux[c.core] >= 0 ? 1 : 0);
  // Takes the lowest digit in base n and leaves the rest for the next call. The order of the calls
  // therefore decides which variable changes fastest.
  auto take = [&rest](std::uint32_t n) {
    const int v = static_cast<int>(rest % n);
    rest /= n;
    return v;
  };
  c.flux = take(fluxes);
  // Steps over the left-out grid value: with skipFlux 3, digits 0 to 2 stand and 3 becomes 4.
  if (sp.skipFlux[c.core] >= 0 && c.flux >= sp.skipFlux[c.core]) ++c.flux;
  c.bobbin = take(static_cast<std::uint32_t>(sp.bobbins.size()));
  c.secondaryMetal = take(static_cast<std::uint32_t>(sp.secondaryMetals.size()));
  c.primaryMetal = take(static_cast<std::uint32_t>(sp.primaryMetals.size()));
  c.finish = take(static_cast<std::uint32_t>(sp.finishes.size()));
  c.grade = take(static_cast<std::uint32_t>(sp.grades.size()));
  return c;
}

// Writes every variable, the fixed ones too, so a sheet that held another candidate keeps none of
// its choices. Other fields are left alone.
void ApplyChoice(const Space& sp, const Choice& c, DesignSheet& sheet) {
  sheet[DF::TxtEI] = sp.cores[c.core].ei;
  sheet[DF::txtH] = sp.cores[c.core].stack;
  sheet[DF::cboH50] = sp.grades[c.grade];
  sheet.Select(sp.finishes[c.finish]);
  sheet.Select(sp.primaryMetals[c.primaryMetal]);
  sheet.Select(sp.secondaryMetals[c.secondaryMetal]);
  const Bobbin b = sp.bobbins[c.bobbin];
  // Both 王字 variants select opt9, so the sheet no longer tells them apart; SlotAnswer carries the
  // difference.
  sheet.Select(b == Bobbin::Taozhuang ? Opt::opt7 : b == Bobbin::Gongzi ? Opt::opt8 : Opt::opt9);
  sheet[DF::txtB] = sp.fluxes[c.flux];
}

DesignSheet SheetOf(const Space& sp, const Choice& c) {
  DesignSheet sheet = sp.start;
  ApplyChoice(sp, c, sheet);
  return sheet;
}

// The digits follow the numbering in kSlotQuestion. The styles with one shared winding space get
// an empty answer.
std::string SlotAnswer(const Space& sp, const Choice& c) {
  switch (sp.bobbins[c.bobbin]) {
    case Bobbin::WangziPrimaryBig: return "0";
    case Bobbin::WangziSecondaryBig: return "1";
    default: return {};
  }
}

}  // namespace ei::advise
