/*
 * Reduces a workbook's sheets to one flat record of text and optional numbers, and describes that
 * record's columns for a table. SummarizeCase runs a case and hands the resulting workbook and
 * outcome to Summarize, which copies the order texts, parses the figures and derives the day, core
 * name and voltage and current lists. The outcome text decides whether wire weight and price are
 * worked out, so it must belong to the run that filled the sheets. WithOrderDay is a separate
 * later step for records whose date gave no day.
 */
#include "library/summary.h"

#include <chrono>

#include <array>
#include <cstdio>

#include "cost/cost_sheet.h"
#include "io/case_io.h"
#include "run/case_run.h"
#include "model/text_form.h"

namespace ei::library {
namespace {

// The secondaries' voltage and current fields, windings 2 to 8.
constexpr std::array<DF, 7> kSecondaryVolts = {DF::cboU2, DF::cboU3, DF::cboU4, DF::cboU5,
                                               DF::cboU6, DF::cboU7, DF::cboU8};
// Paired with kSecondaryVolts by position, not by field number: cboU7 goes with cboI11 and cboU8
// with cboI12. Reordering one array means reordering the other.
constexpr std::array<DF, 7> kSecondaryAmps = {DF::cboI2, DF::cboI3, DF::cboI4, DF::cboI5,
                                              DF::cboI6, DF::cboI11, DF::cboI12};

// The slash depends only on the list being non-empty, so when the primary voltage is missing the
// list simply starts with the first secondary.
void AppendValue(std::string& list, double v) {
  if (!list.empty()) list += '/';
  list += FormatDouble(v);
}

// Consumes digits from the front of s and leaves the rest, including digits beyond maxDigits, for
// the caller's next check to reject. The small limits used here also keep out from overflowing.
bool ReadInt(std::string_view& s, int& out, int maxDigits) {
  int digits = 0;
  out = 0;
  while (!s.empty() && s.front() >= '0' && s.front() <= '9' && digits < maxDigits) {
    out = out * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++digits;
  }
  return digits > 0;
}

bool Skip(std::string_view& s, std::string_view sep) {
  if (s.substr(0, sep.size()) != sep) return false;
  s.remove_prefix(sep.size());
  return true;
}

}  // namespace

std::string OrderDay(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string_view s = text;
  int y = 0, m = 0, d = 0;
  // Counted before ReadInt consumes the digits, because the value alone cannot tell "03" from
  // "0003", and ReadInt would stop after four digits of a longer number.
  const std::size_t yearDigits = s.find_first_not_of("0123456789");
  if (!ReadInt(s, y, 4)) return {};
  if (yearDigits == 2) {
    y += 2000;  // the sheet's default "03/04/08" is a two-digit year first
  } else if (yearDigits != 4) {
    return {};
  }
  std::string_view sep;
  for (std::string_view candidate : {"/", "-", ".", "年"})
    if (s.substr(0, candidate.size()) == candidate) sep = candidate;
  // The empty test matters because Skip succeeds on an empty separator.
  if (sep.empty() || !Skip(s, sep) || !ReadInt(s, m, 2)) return {};
  // The second separator must match the first, so "2008/4-3" gives no day; 年 requires 月 here,
  // while the closing 日 is optional.
  if (!Skip(s, sep == "年" ? "月" : sep) || !ReadInt(s, d, 2)) return {};
  if (sep == "年") Skip(s, "日");
  if (!s.empty()) return {};
  using namespace std::chrono;
  // Rejects days the calendar lacks, such as 30 February, which the digit limits let through.
  if (!year_month_day(year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))).ok()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

Summary Summarize(const Workbook& book, std::string_view outcome) {
  const DesignSheet& sheet = book.design;
  Summary s;
  s.customer = sheet[DF::Text15];
  s.contact = sheet[DF::Text3];
  s.phone = sheet[DF::Text4];
  s.fax = sheet[DF::Text22];
  s.orderDate = sheet[DF::Text29];
  s.deliveryDate = sheet[DF::Text23];
  s.quantity = sheet[DF::Text21];
  s.quote = sheet[DF::txtQ5];
  s.orderDay = OrderDay(s.orderDate);

  auto number = [&](DF f) { return ParseDouble(sheet[f]); };
  s.coreSize = number(DF::TxtEI);
  s.stack = number(DF::txtH);
  if (s.coreSize && *s.coreSize != 0) s.core = "EI-" + FormatDouble(*s.coreSize);
  s.u1 = number(DF::cboU1);
  s.u2 = number(DF::cboU2);
  s.i2 = number(DF::cboI2);
  if (s.u1) AppendValue(s.voltages, *s.u1);
  for (std::size_t k = 0; k < kSecondaryVolts.size(); ++k) {
    const std::optional<double> u = number(kSecondaryVolts[k]);
    // Skips the current along with the voltage, so the two lists stay in step.
    if (!u || *u == 0) continue;  // a secondary not in use
    AppendValue(s.voltages, *u);
    // A current that does not parse is listed as 0 to hold its place: 12 V without a current and 6
    // V at 0.5 A give "0/0.5".
    AppendValue(s.currents, number(kSecondaryAmps[k]).value_or(0));
  }
  s.outcome = std::string(outcome);
  s.power = number(DF::txtP2);
  s.k1 = number(DF::TextK1);
  s.k2 = number(DF::TextK2);
  s.tempRise = number(DF::txtT3);
  s.ironLoss = number(DF::txtPc);
  s.copperLoss = number(DF::txtPm);
  s.coreWeight = number(DF::txtG11);
  if (!outcome.empty() && outcome != "refused") {
    s.wireWeight = WireWeight(book.shared);
    CostSheet cost = book.cost;
    // Price stays unset unless the cost run finishes. It is read from the cost sheet's txtQ5,
    // whereas quote holds the design sheet's field of the same name as text.
    if (cost::RunCost(cost, book.shared, "").done) s.price = ParseDouble(cost[CF::txtQ5]);
  }
  return s;
}

Summary SummarizeCase(std::string_view caseText) {
  run::CaseRun run = run::RunCase(caseText, "");
  return Summarize(run.book, run.outcome);
}

std::span<const SummaryColumn> SummaryColumns() {
  // Static, so the returned span stays valid after the call. Each row sets exactly one of the two
  // member pointers, which tells a reader whether the column is text or number.
  static const SummaryColumn kColumns[] = {
      {"customer", "定货单位", &Summary::customer},
      {"contact", "联系人", &Summary::contact},
      {"phone", "电话", &Summary::phone},
      {"fax", "传真", &Summary::fax},
      {"order_date", "定货日期", &Summary::orderDate},
      {"delivery_date", "交货日期", &Summary::deliveryDate},
      {"quantity", "数量", &Summary::quantity},
      {"quote", "报价", &Summary::quote},
      {"order_day", "定货日", &Summary::orderDay},
      {"core", "铁心", &Summary::core},
      {"voltages", "电压(V)", &Summary::voltages},
      {"currents", "电流(A)", &Summary::currents},
      {"outcome", "结论", &Summary::outcome},
      {"core_size", "铁心尺寸", nullptr, &Summary::coreSize},
      {"stack", "叠厚(mm)", nullptr, &Summary::stack},
      {"u1", "初级电压(V)", nullptr, &Summary::u1},
      {"u2", "次级电压(V)", nullptr, &Summary::u2},
      {"i2", "次级电流(A)", nullptr, &Summary::i2},
      {"power", "输出功率(W)", nullptr, &Summary::power},
      {"k1", "K1", nullptr, &Summary::k1},
      {"k2", "K2", nullptr, &Summary::k2},
      {"temp_rise", "温升(K)", nullptr, &Summary::tempRise},
      {"iron_loss", "铁损(W)", nullptr, &Summary::ironLoss},
      {"copper_loss", "铜损(W)", nullptr, &Summary::copperLoss},
      {"core_weight", "铁心重量(kg)", nullptr, &Summary::coreWeight},
      {"wire_weight", "导线重量(g)", nullptr, &Summary::wireWeight},
      {"price", "成本报价(元)", nullptr, &Summary::price},
  };
  return kColumns;
}

Summary WithOrderDay(Summary s, const std::string& addedDay) {
  if (s.orderDay.empty()) s.orderDay = addedDay;
  return s;
}

}  // namespace ei::library
