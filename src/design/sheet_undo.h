// What a refused run puts back: the texts and options as they were, and the surface cut back
// to its length before the press.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/sheet_model.h"

namespace ei {

// A run changes few of the sheet's texts before it is refused, so instead of a copy of the
// whole sheet the undo keeps the old text of each field the run changes, the first time it
// changes it. A press only adds surface lines, so the lines of earlier presses are not copied
// either: many presses on one sheet cost linear time, and repeated runs allocate nothing once
// the kept texts have their room.
class SheetUndo {
 public:
  void Keep(const DesignSheet& sheet) {
    for (std::size_t k = 0; k < changedCount_; ++k) kept_[changed_[k]] = false;
    changedCount_ = 0;
    selected_ = sheet.selected;
    fontPoints_ = sheet.surfaceFontPoints;
    surfaceLines_ = sheet.surface.size();
  }
  // Called before field i of the sheet gets a new text.
  void Changing(const DesignSheet& sheet, std::size_t i) {
    if (kept_[i]) return;
    kept_[i] = true;
    changed_[changedCount_++] = static_cast<unsigned char>(i);
    texts_[i] = sheet.texts[i];
  }
  void Restore(DesignSheet& sheet) const {
    for (std::size_t k = 0; k < changedCount_; ++k) sheet.texts[changed_[k]] = texts_[changed_[k]];
    sheet.selected = selected_;
    sheet.surfaceFontPoints = fontPoints_;
    sheet.surface.resize(surfaceLines_);
  }

 private:
  static_assert(kDesignFieldCount <= 256);
  std::array<std::string, kDesignFieldCount> texts_;  // old texts of the fields changed
  std::array<bool, kDesignFieldCount> kept_{};
  std::array<unsigned char, kDesignFieldCount> changed_{};
  std::size_t changedCount_ = 0;
  decltype(DesignSheet::selected) selected_{};
  int fontPoints_ = 0;
  std::size_t surfaceLines_ = 0;
};

}  // namespace ei
