// What every step of a design run works on: the run's DesignState, the design sheet, the
// values shared with the cost sheet, and the host.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_state.h"
#include "model/guarded.h"
#include "design/host.h"
#include "model/sheet_model.h"

namespace ei {

// How a run ended.
enum class Outcome { Fits, DoesNotFit, TemperatureStop, Refused };

struct RunContext {
  DesignState s;
  DesignSheet& sheet;
  DesignShared& shared;
  Host& host;

  RunContext(DesignSheet& sh, DesignShared& sd, Host& h) : sheet(sh), shared(sd), host(h) {}

  // The text of a field as it stands now.
  const std::string& Text(DF f) {
    Flush(f);
    return sheet[f];
  }
  // A number written in the sheet's text form; a value that is not finite never reaches a
  // field. Fields are written many times in a run: the text is formed when the field is
  // next read, or at the end of the run.
  void Write(DF f, double v);
  void WriteSingle(DF f, float v);
  void WriteText(DF f, std::string_view text) {
    pending_[static_cast<std::size_t>(f)] = Pending::None;
    sheet[f].assign(text);
  }
  void FlushAll();
  // A value that may still be the engineer's text: written back as typed.
  void WriteValue(DF f, double v, bool isText) {
    if (!isText) Write(f, v);
  }
  void SurfaceLine(std::string_view line) { sheet.surface.emplace_back(line); }

  // A modal prompt. The sheet shows every value written so far while it is open.
  std::optional<std::string> Ask(std::string_view text) {
    FlushAll();
    return host.Prompt(text);
  }
  // Prompt whose answer must be a number.
  double AskNumber(std::string_view text);

 private:
  enum class Pending : unsigned char { None, Double, Single };
  void Flush(DF f);
  void Mark(std::size_t i, Pending kind, double v) {
    if (!listed_[i]) {
      listed_[i] = true;
      dirty_[dirtyCount_++] = static_cast<DF>(i);
    }
    pending_[i] = kind;
    value_[i] = v;
  }
  std::array<Pending, kDesignFieldCount> pending_{};
  std::array<double, kDesignFieldCount> value_;
  std::array<bool, kDesignFieldCount> listed_{};
  std::array<DF, kDesignFieldCount> dirty_;  // fields written since the last FlushAll, each once
  std::size_t dirtyCount_ = 0;
};

}  // namespace ei
