// What every step of a design run works on: the run's DesignState, the design sheet, the
// values shared with the cost sheet, and the host.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_state.h"
#include "model/guarded.h"
#include "design/host.h"
#include "design/sheet_undo.h"
#include "model/sheet_model.h"

namespace ei {

// How a run ended.
enum class Outcome { Fits, DoesNotFit, TemperatureStop, Refused };

// Who looks at a run. `Window`: the engineer, on the sheet: every field written gets its
// text, the surface gets its lines, the report is printed when asked for. `Fast`: a program
// that reads the run's numbers only (the adviser): a field's text is formed only when a
// later step of the same run reads that field, the surface, the date and the report are
// left out, and a refused run does not put the sheet's texts back (the caller drops them).
// The arithmetic is the same in both.
enum class RunMode { Window, Fast };

// The numbers a run wrote to fields whose texts have not been formed yet.
struct PendingWrites {
  enum class Kind : unsigned char { None, Double, Single };
  std::array<Kind, kDesignFieldCount> kind{};
  std::array<double, kDesignFieldCount> value;
  std::array<bool, kDesignFieldCount> listed{};
  std::array<DF, kDesignFieldCount> dirty;  // fields written since the last flush, each once
  std::size_t dirtyCount = 0;

  // The text the field gets from its pending number; nullopt when it has none.
  std::optional<std::string> TextOf(DF f) const;
};

// The numbers of the design inputs as last read, by field, with the texts they were read
// from. Runs one after another mostly read the same texts (a press after a press, the
// adviser's candidates of one sheet), and a text compares faster than it converts.
struct InputCache {
  std::array<std::string, kDesignFieldCount> text;
  std::array<double, kDesignFieldCount> value{};  // the double, or the single widened
  std::array<bool, kDesignFieldCount> known{};     // text holds a number read before
};

struct RunContext {
  DesignState s;
  DesignSheet& sheet;
  DesignShared& shared;
  Host& host;

  const bool fast;
  // The message of a run refused without throwing: the steps that set it return at once, the
  // run shows no prompt after it, and the first refusal is the one the run ends with. (A
  // quarter of the cases of a batch end so, where unwinding the steps took a twentieth of
  // its time.) Arithmetic that cannot go on still throws a Refusal (model/guarded.h).
  const char* refused = nullptr;
  void RefuseRun(const char* message) {
    if (refused == nullptr) refused = message;
  }
  void RefuseRun(std::string message) {
    if (refused != nullptr) return;
    refusedText_ = std::move(message);
    refused = refusedText_.c_str();
  }
  InputCache* inputs = nullptr;  // numbers of the inputs read before, if the caller keeps them
  SheetUndo* undo = nullptr;     // told of every text the run changes, if the run can be undone

  RunContext(DesignSheet& sh, DesignShared& sd, Host& h, PendingWrites& pending,
             RunMode mode = RunMode::Window)
      : sheet(sh), shared(sd), host(h), fast(mode == RunMode::Fast), p_(pending) {}
  // A window run with its own record of pending writes (for stepping through a run).
  RunContext(DesignSheet& sh, DesignShared& sd, Host& h)
      : sheet(sh), shared(sd), host(h), fast(false), own_(std::make_unique<PendingWrites>()),
        p_(*own_) {}

  // True when the primary's drop has reached U1, which refuses the run. A tenth of the
  // adviser's candidates end so.
  bool DropRefused(double internalVoltage) {
    if (!DropAtOrAboveU1(internalVoltage)) [[likely]] return false;
    RefuseRun(kDropAtOrAboveU1);
    return true;
  }

  // The text of a field as it stands now.
  const std::string& Text(DF f) {
    Flush(f);
    return sheet[f];
  }
  // A number written in the sheet's text form; a value that is not finite never reaches a
  // field. Fields are written many times in a run: the text is formed when the field is
  // next read, or at the end of the run.
  void Write(DF f, double v) {
    if (!std::isfinite(v)) [[unlikely]] NotFinite(f);
    Mark(static_cast<std::size_t>(f), PendingWrites::Kind::Double, v);
  }
  void WriteSingle(DF f, float v) {
    if (!std::isfinite(v)) [[unlikely]] NotFinite(f);
    Mark(static_cast<std::size_t>(f), PendingWrites::Kind::Single, v);
  }
  void WriteText(DF f, std::string_view text) {
    p_.kind[static_cast<std::size_t>(f)] = PendingWrites::Kind::None;
    if (undo) undo->Changing(sheet, static_cast<std::size_t>(f));
    sheet[f].assign(text);
  }
  void FlushAll();
  // The sheet's text of a number, taken from field f when the run's last write to f was that
  // very number (its text then formed once, for the sheet and for the report), else formed
  // into `scratch`.
  const std::string& NumberText(DF f, double v, std::string& scratch);
  const std::string& SingleText(DF f, float v, std::string& scratch);
  // A value that may still be the engineer's text: written back as typed.
  void WriteValue(DF f, double v, bool isText) {
    if (!isText) Write(f, v);
  }
  void SurfaceLine(std::string_view line) {
    if (!fast) sheet.surface.emplace_back(line);
  }

  // A modal prompt. The sheet shows every value written so far while it is open. A refused
  // run asks nothing more: its prompt counts as cancelled.
  std::optional<std::string> Ask(std::string_view text) {
    if (refused != nullptr) return std::nullopt;
    FlushAll();
    return host.Prompt(text);
  }
  // Prompt whose answer must be a number; a cancelled prompt or an answer that is no number
  // refuses the run, and the value is then 0.
  double AskNumber(std::string_view text);

 private:
  [[noreturn]] static void NotFinite(DF f);
  void Flush(DF f);
  void Mark(std::size_t i, PendingWrites::Kind kind, double v) {
    // A fast run forms no text at the end, so it keeps no list of the fields to flush.
    if (!fast && !p_.listed[i]) {
      p_.listed[i] = true;
      p_.dirty[p_.dirtyCount++] = static_cast<DF>(i);
    }
    p_.kind[i] = kind;
    p_.value[i] = v;
  }
  std::string refusedText_;  // a refusal's message made for this run
  std::unique_ptr<PendingWrites> own_;
  PendingWrites& p_;
};

}  // namespace ei
