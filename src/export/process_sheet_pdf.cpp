/*
 * Paints the winding process sheet, a single A4 page, into memory and returns it as PDF bytes.
 * ProcessSheetPdf opens the writer and painter and hands them to Page with the design sheet, the
 * shared core values and the winding plan. Page draws block after block from the top, and the
 * blocks share one cursor, y_, in millimetres: each starts where the one before stopped, so their
 * order in Paint is their order on paper. Line heights come from the painter's current font, so a
 * font must be set before a line is measured or drawn. No second page is started.
 */
#include "export/process_sheet_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/lamination.h"
#include "model/text_form.h"
#include "process/test_values.h"

namespace ei::exports {
namespace {

using process::PlannedWinding;
using process::WindingPlan;
using process::WindingSpace;

// Used both for the writer's resolution and for the conversion in Px, so the two agree: 25.4 mm on
// paper are 300 device units.
constexpr int kDpi = 300;
constexpr double kMargin = 12;  // mm round the page

// One colour a winding, in winding order, for the table's swatches and the drawing.
const QColor kWindingColours[] = {QColor(200, 80, 60),  QColor(230, 150, 40), QColor(60, 130, 200),
                                  QColor(70, 160, 90),  QColor(150, 90, 180), QColor(40, 170, 170),
                                  QColor(190, 170, 40), QColor(120, 120, 120), QColor(200, 90, 150)};
const QColor kTapeColour(240, 220, 120);

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Num(double v) { return Q(FormatDouble(v)); }
QString Num(double v, int decimals) { return Q(FormatDouble(process::Rounded(v, decimals))); }

// Takes the first family of the list that is installed, so the order is the order of preference.
// With none of them installed the name stays empty and the font is left to Qt's own matching.
QString CjkFamily() {
  for (const char* family : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Micro Hei Mono",
                             "Noto Sans Mono CJK SC"})
    if (QFontDatabase::hasFamily(family)) return QString::fromLatin1(family);
  return {};
}

// Zero wraps and zero thickness both mean no tape and print 无. Otherwise two wraps of a 0.05 mm
// tape read as the material, then "0.05 mm × 2 层".
QString TapeText(const process::Insulation& t) {
  if (t.wraps == 0 || t.thickness == 0) return QStringLiteral("无");
  return Q(t.material) + QStringLiteral(" ") + Num(t.thickness) + QStringLiteral(" mm × ") +
         QString::number(t.wraps) + QStringLiteral(" 层");
}

// Turns of the layers in short: "49×39 + 22".
QString LayerText(const PlannedWinding& w) {
  // Has to come before the call of back() below, which is undefined on an empty vector.
  if (w.layers.empty()) return QStringLiteral("无法排线");
  // Counts the layers that hold exactly turnsPerLayer turns; the last layer is added separately
  // only when it differs. So 49, 49, 22 gives "49×2 + 22", 49, 49 gives "49×2", and a single layer
  // of 22 gives "22". The short form takes it that only the last layer can be partly filled.
  const int full = static_cast<int>(std::count(w.layers.begin(), w.layers.end(), w.turnsPerLayer));
  QString t;
  if (full > 0) t = QString::number(w.turnsPerLayer) + QStringLiteral("×") + QString::number(full);
  if (w.layers.back() != w.turnsPerLayer) {
    if (!t.isEmpty()) t += QStringLiteral(" + ");
    t += QString::number(w.layers.back());
  }
  return t;
}

// Holds references to the painter, sheet, shared values and plan, so they must outlive it; it is
// made for one call of Paint. Positions and sizes are kept in millimetres and turned into device
// units only when something is drawn.
class Page {
 public:
  Page(QPainter& p, const DesignSheet& sheet, const DesignShared& shared, const WindingPlan& plan)
      : p_(p), sheet_(sheet), shared_(shared), plan_(plan), family_(CjkFamily()) {
    y_ = kMargin;
  }

  // CrossSection must stay last: it fills the height left under the text and does not move y_ on,
  // so a block after it would be drawn over it.
  void Paint() {
    Heading();
    Warning();
    Calibrated();
    Order();
    CoreAndBobbin();
    LayerTable();
    Insulation();
    Wire();
    Tests();
    CrossSection();
  }

 private:
  // Millimetres to device units: the 12 mm margin becomes 12 × 300 / 25.4, about 141.7 units. Font
  // metrics come back in device units and go through the inverse.
  double Px(double mm) const { return mm * kDpi / 25.4; }
  QPointF At(double x, double y) const { return {Px(x), Px(y)}; }
  QRectF Box(double x, double y, double w, double h) const { return {Px(x), Px(y), Px(w), Px(h)}; }

  // Builds the font afresh, so bold does not carry over from an earlier call. It also changes
  // LineMm, and with it the height of each following line and table row.
  void Font(double points, bool bold = false) {
    QFont f(family_);
    f.setPointSizeF(points);
    f.setBold(bold);
    p_.setFont(f);
  }
  // Height of a line of the current font, mm.
  double LineMm() const { return p_.fontMetrics().height() * 25.4 / kDpi; }

  // Draws at y_ without moving it, so several texts can share a line; Line is the variant that
  // moves on. The text is not wrapped, whatever its length.
  void Text(double x, double w, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    p_.drawText(Box(x, y_, w, LineMm()), static_cast<int>(align | Qt::AlignVCenter), text);
  }
  void Line(const QString& text) {
    Text(kMargin, 210 - 2 * kMargin, text);
    y_ += LineMm();
  }
  // Leaves the regular 8 point font set, which the lines under the title rely on.
  void Section(const QString& title) {
    y_ += 1.5;
    Font(10, true);
    Line(title);
    Font(8);
  }
  // The text as the sheet holds it, neither parsed nor reformatted, so the paper shows the same
  // characters as the field.
  QString Field(DF f) const { return Q(sheet_[f]); }

  void Heading() {
    Font(16, true);
    Text(kMargin, 210 - 2 * kMargin, QStringLiteral("绕线工艺单"), Qt::AlignHCenter);
    y_ += LineMm();
    Font(8);
    Text(kMargin, 120, Q(std::string(kBanner)));
    // Shares the line with the banner on the left. The box runs from 110 mm over 210 - 12 - 110 =
    // 88 mm to 198 mm, so the right-aligned date ends at the page margin.
    Text(110, 210 - kMargin - 110, QStringLiteral("计算日期：") + Field(DF::txtRO), Qt::AlignRight);
    y_ += LineMm();
    p_.drawLine(At(kMargin, y_), At(210 - kMargin, y_));
    y_ += 1;
  }

  // A design whose layers do not come out in its bobbin is still exported, but says so first.
  void Warning() {
    const std::optional<std::string> warning = process::BuildWarning(plan_);
    if (!warning) return;
    // Brackets the red pen, so that the blocks below are drawn with the pen that was set before.
    p_.save();
    p_.setPen(QColor(200, 0, 0));
    Font(9, true);
    const QRectF box = Box(kMargin, y_, 210 - 2 * kMargin, 3 * LineMm());
    QRectF used;
    // The box allows three lines with word wrap, and `used` receives the rectangle the text really
    // took, in device units. The cursor moves by that height, so a one-line warning leaves no gap
    // of two empty lines.
    p_.drawText(box, static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), Q(*warning), &used);
    y_ += used.height() * 25.4 / kDpi + 0.5;
    p_.restore();
    Font(8);
  }

  // Test values from a calibration say so, with its factors.
  void Calibrated() {
    if (!plan_.calibration.on) return;
    Font(8, true);
    Line(Q(CalibrationLine(plan_.calibration)));
    Font(8);
  }

  void Order() {
    Font(8);
    // The field texts go in through one arg call with several strings, which replaces the markers
    // in a single pass. With chained calls, a customer's text containing something like %2 would
    // itself be taken for a marker.
    Line(QStringLiteral("定货单位：%1    联系人：%2    电话：%3    传真：%4")
             .arg(Field(DF::Text15), Field(DF::Text3), Field(DF::Text4), Field(DF::Text22)));
    Line(QStringLiteral("定货日期：%1    交货日期：%2    数量：%3 只    导线牌号：%4")
             .arg(Field(DF::Text29), Field(DF::Text23), Field(DF::Text21), Field(DF::Combo25)));
  }

  void CoreAndBobbin() {
    Section(QStringLiteral("铁心与胶芯"));
    const QString finish = Q(std::string(Def(sheet_.Selected(Frame::FrameH18)).caption));
    // The markers are numbered in the order of the arguments below; adding a figure in the middle
    // means renumbering those after it.
    Line(QStringLiteral("铁心 EI-%1 × %2 mm，心片厚度 %3 mm，材料 H%4 %5，铁心重量 %6 kg，磁通密度 %7 T，频率 %8 Hz")
             .arg(Q(FormatSingle(shared_.EI)), Q(FormatSingle(shared_.H)), Field(DF::Combo23), Field(DF::cboH50),
                  finish, Q(FormatSingle(shared_.Gc)), Field(DF::txtB), Num(plan_.frequency)));
    QString spaces;
    for (const WindingSpace& s : plan_.spaces) {
      if (!spaces.isEmpty()) spaces += QStringLiteral("；");
      spaces += Q(s.name) + QStringLiteral(" 宽 ") + Num(s.width) + QStringLiteral(" × 深 ") + Num(s.depth) +
                QStringLiteral(" mm（可绕宽度 ") + Num(s.usableWidth, 3) + QStringLiteral(" mm）");
    }
    const QString style = Q(std::string(Def(sheet_.Selected(Frame::FrameS11)).caption));
    Line(QStringLiteral("胶芯 %1：%2").arg(style, spaces));
  }

  // Columns of the layer table: width (mm) and heading.
  struct Column {
    double width;
    const char* heading;
  };

  // Draws one table row at y_ and moves below it. The columns decide how many boxes are drawn: a
  // missing cell leaves an empty box and a surplus cell is ignored. The height follows the current
  // font, with 0.6 mm added.
  void Row(const std::vector<Column>& cols, const QStringList& cells, bool grid = true) {
    double x = kMargin;
    const double h = LineMm() + 0.6;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const QRectF r = Box(x, y_, cols[i].width, h);
      if (grid) p_.drawRect(r);
      p_.drawText(r.adjusted(Px(0.6), 0, -Px(0.6), 0), static_cast<int>(Qt::AlignVCenter | Qt::AlignLeft),
                  i < static_cast<std::size_t>(cells.size()) ? cells[static_cast<int>(i)] : QString());
      x += cols[i].width;
    }
    y_ += h;
  }
  // Leaves the regular 7.5 point font set for the rows that follow, so headings and rows get their
  // heights from the same size.
  void Heads(const std::vector<Column>& cols) {
    QStringList heads;
    for (const Column& c : cols) heads << QString::fromUtf8(c.heading);
    Font(7.5, true);
    Row(cols, heads);
    Font(7.5);
  }

  void LayerTable() {
    Section(QStringLiteral("绕制（按绕制顺序）"));
    // The widths add up to 186 mm, which is the page width less both margins (210 - 2 × 12). A
    // wider column has to take its space from another, or the table runs past the right margin.
    const std::vector<Column> cols = {{9, "绕组"},     {10, "绕线区"},   {34, "导线 裸径/外径×根数"},
                                      {11, "匝数"},    {11, "每层匝数"}, {9, "层数"},
                                      {30, "各层匝数"}, {10, "末层"},     {15, "本绕组厚"},
                                      {21, "累计厚/深度"}, {26, "引线 起→止"}};
    Heads(cols);
    for (const PlannedWinding& w : plan_.windings) {
      const WindingSpace& s = plan_.spaces[static_cast<std::size_t>(w.space)];
      QString leads = Q(w.start.terminal) + QStringLiteral(" ") + Q(w.start.colour) + QStringLiteral(" → ") +
                      Q(w.finish.terminal) + QStringLiteral(" ") + Q(w.finish.colour);
      // The cells follow the order of `cols`. The fill of the last layer is a fraction, so 0.45
      // prints as 45%. The cumulative build stands beside the depth of the winding's own space, so
      // the two can be compared in each row.
      Row(cols, {Q(w.name), Q(s.name),
                 Q(w.metal) + QStringLiteral(" Φ") + Num(w.bare) + QStringLiteral("/") + Overall(w) +
                     QStringLiteral(" ×") + QString::number(w.strands),
                 QString::number(w.turns), QString::number(w.turnsPerLayer), QString::number(w.layers.size()),
                 LayerText(w), Num(100 * w.lastLayerFill, 0) + QStringLiteral("%"),
                 Num(w.build, 2) + QStringLiteral(" mm"),
                 Num(w.buildAfter, 2) + QStringLiteral(" / ") + Num(s.depth), leads});
    }
    // Only a winding that carries a tap turn and is named 2-3 gets this line, so a primary without
    // a tap prints nothing here.
    for (const PlannedWinding& w : plan_.windings)
      if (w.tapTurn && w.name == "2-3")
        Line(QStringLiteral("抽头：2-3 段绕完第 %1 匝处引出抽头 2，再接绕 1-2 段。").arg(*w.tapTurn));
    QString tapes;
    // Collected over all windings, so that the line on overall diameters explains the marks * and
    // † only when Overall has put them in the table.
    bool interpolated = false, fromCalculation = false;
    for (const PlannedWinding& w : plan_.windings) {
      if (!tapes.isEmpty()) tapes += QStringLiteral("；");
      const QString every = w.tapeEvery == 0   ? QStringLiteral("不垫")
                            : w.tapeEvery == 1 ? QStringLiteral("每层一垫")
                                               : QStringLiteral("每 %1 层一垫").arg(w.tapeEvery);
      tapes += Q(w.name) + QStringLiteral(" ") + every + QStringLiteral("（层间电压 ") + Num(w.layerVolts, 1) +
               QStringLiteral(" V）");
      // Comparing with a string_view compares the characters, not the addresses of the texts.
      interpolated = interpolated || w.overallBasis == std::string_view(process::kInterpolated);
      fromCalculation = fromCalculation || w.overallBasis == std::string_view(process::kFromCalculation);
    }
    Line(QStringLiteral("层间绝缘：") + tapes);
    QString basis = QStringLiteral("外径：导线牌号 %1 的线规表最大外径").arg(Field(DF::Combo25));
    if (interpolated) basis += QStringLiteral("；* 线规表相邻两档插值");
    if (fromCalculation) basis += QStringLiteral("；† 线规表外，按计算用漆包线径");
    // The same bulge factor thickens the layers in CrossSection, so the drawing and the build
    // figures rest on one setting.
    Line(basis + QStringLiteral("；本绕组厚含鼓胀系数 ") + Num(plan_.settings.bulge));
  }

  // The overall diameter with the mark of where it comes from.
  static QString Overall(const PlannedWinding& w) {
    QString t = Num(w.overall, 3);
    if (w.overallBasis == std::string_view(process::kInterpolated)) t += QStringLiteral("*");
    if (w.overallBasis == std::string_view(process::kFromCalculation)) t += QStringLiteral("†");
    return t;
  }

  void Insulation() {
    Section(QStringLiteral("绝缘"));
    const process::ProcessSettings& s = plan_.settings;
    const process::InterlayerRule& rule = s.interlayerRule;
    // Marker %2 stands twice on purpose: the bare diameter below which no tape is laid is also the
    // one from which tape comes after every so many layers. From %4 on, or above the voltage %5,
    // each layer is taped.
    Line(QStringLiteral("层间：%1，裸径小于 %2 mm 不垫，%2 mm 起每 %3 层一垫，%4 mm 起或层间电压超过 %5 V 每层一垫")
             .arg(TapeText(s.interlayer), Num(rule.fromBare), QString::number(rule.every), Num(rule.eachLayerFrom),
                  Num(rule.volts)));
    Line(QStringLiteral("绕组间：%1；外包：%2；胶芯两侧挡墙处各留 %3 mm 不绕")
             .arg(TapeText(s.interwinding), TapeText(s.outer), Num(s.margin)));
    QString builds;
    for (const WindingSpace& sp : plan_.spaces) {
      if (!builds.isEmpty()) builds += QStringLiteral("；");
      builds += Q(sp.name) + QStringLiteral(" ") + Num(sp.build, 2) + QStringLiteral(" / ") + Num(sp.depth) +
                QStringLiteral(" mm");
    }
    // The verdict comes from the plan, as the warning at the head of the page does, while the
    // figures beside it are each space's build and depth.
    const CheckItem check = process::CheckBuild(plan_);
    Line(QStringLiteral("总厚（含外包）/ 绕线深度：%1    叠厚校核：%2")
             .arg(builds, Q(VerdictText(check.verdict))));
  }

  void Wire() {
    Section(QStringLiteral("用线（损耗余量 %1%）").arg(Num(plan_.settings.scrapPercent)));
    const std::vector<Column> cols = {{14, "绕组"}, {36, "导线"}, {28, "线长 (m)"},
                                      {28, "重量 (g)"}, {30, "领料长度 (m)"}, {30, "领料重量 (g)"}};
    Heads(cols);
    for (const PlannedWinding& w : plan_.windings)
      Row(cols, {Q(w.name), Field(DF::Combo25) + QStringLiteral(" ") + Q(w.metal) + QStringLiteral(" Φ") + Num(w.bare),
                 Num(w.lengthM, 2), Num(w.weightG), Num(w.buyLengthM), Num(w.buyWeightG)});
  }

  void Tests() {
    const process::TestPlan& t = plan_.tests;
    const process::ProcessSettings& s = plan_.settings;
    Section(QStringLiteral("测试"));
    const std::vector<Column> cols = {{14, "绕组"}, {56, "直流电阻 %1 °C (Ω)"}, {56, "空载电压 (V)"},
                                      {56, "负载电压 (V)"}};
    const QString at = Num(t.temperature);
    QStringList heads;
    // The first resistance column needs the test temperature in its heading, which is why the
    // headings are built here and not by Heads. The fonts around the row are the ones Heads would
    // set.
    for (const Column& c : cols) heads << QString::fromUtf8(c.heading).arg(at);
    Font(7.5, true);
    Row(cols, heads);
    Font(7.5);
    auto band = [](const process::TestValue& v) {
      return Num(v.nominal) + QStringLiteral("（") + Num(v.low) + QStringLiteral(" ~ ") + Num(v.high) +
             QStringLiteral("）");
    };
    for (const process::ResistanceTest& r : t.resistance) {
      QStringList cells{Q(r.value.winding), band(r.value)};
      // Voltages are found by winding name, and loadVoltage is read at the index found in
      // noLoadVoltage, so the two lists must have the same length and order. A winding without a
      // voltage test adds no cells, and Row leaves its two voltage boxes empty.
      for (std::size_t i = 0; i < t.noLoadVoltage.size(); ++i) {
        if (t.noLoadVoltage[i].winding != r.value.winding) continue;
        cells << band(t.noLoadVoltage[i]) << band(t.loadVoltage[i]);
      }
      Row(cols, cells);
    }
    Font(8);
    QString wires;
    for (const process::ResistanceTest& r : t.resistance) {
      if (!wires.isEmpty()) wires += QStringLiteral("；");
      wires += Q(r.value.winding) + QStringLiteral(" 20 °C ") + Num(r.at20) + QStringLiteral(" Ω，") + Q(r.value.remark);
    }
    Line(QStringLiteral("电阻按绕线长度与 20 °C 电阻率计算：") + wires);
    // The condition is taken from the first voltage test and printed once for all of them; the
    // check for an empty list is needed because front() is undefined there.
    const QString openCircuit = t.noLoadVoltage.empty() ? QString() : Q(t.noLoadVoltage.front().condition);
    Line(QStringLiteral("电压公差 ±%1%；空载电压：%2；负载电压：各次级接其额定负载电流")
             .arg(Num(s.voltageTolerance), openCircuit));
    // The limit comes first (%2), then the calculated value (%3) and its magnetising and iron loss
    // parts. Swapping the first two would print the calculated current as the limit.
    QString noLoad = QStringLiteral("空载电流（%1）：不大于 %2 mA（计算值 %3 mA：励磁 %4 mA，铁损 %5 mA，+%6%）")
                         .arg(Q(t.noLoadCurrent.condition), Num(t.noLoadCurrent.high), Num(t.noLoadCurrent.nominal),
                              Num(t.magnetising), Num(t.ironLoss), Num(s.noLoadCurrentTolerance));
    if (!t.noLoadCurrent.remark.empty()) noLoad += QStringLiteral("；") + Q(t.noLoadCurrent.remark);
    Line(noLoad);
    const process::DielectricTest& d = t.dielectric;
    // A test voltage or insulation resistance that is not above 0 counts as not set. The sheet
    // then shows a rule to fill in by hand, with the hint in `unset`, instead of asking for a test
    // at 0.
    const QString blank = QStringLiteral("______");
    const QString unset = QStringLiteral("（未设定，按客户或产品标准填写）");
    Line(QStringLiteral("耐压（%1，%2）：初级对次级、各绕组对铁心，交流 %3 V，%4 s，不击穿、不飞弧%5")
             .arg(Q(process::InsulationName(d.insulation)), Q(process::DurationName(d.duration)),
                  d.hipotVolts > 0 ? Num(d.hipotVolts) : blank, Num(d.seconds), d.hipotVolts > 0 ? QString() : unset));
    Line(QStringLiteral("绝缘电阻：初级对次级、各绕组对铁心，直流 %1 V，不小于 %2 MΩ%3")
             .arg(Num(d.insulationVolts), d.insulationMegohms > 0 ? Num(d.insulationMegohms) : blank,
                  d.insulationMegohms > 0 ? QString() : unset));
  }

  // The window in section: the centre leg on the left, the build growing to the right, the
  // winding width along the leg upwards; every layer and tape to scale.
  void CrossSection() {
    Section(QStringLiteral("胶芯窗口截面（按比例）"));
    const double top = y_ + 1;
    // The drawing takes the rest of the page, and at least a few centimetres.
    const double boxW = 110, boxH = std::max(30.0, 297 - kMargin - top - 6);
    const CoreLamination* lam = FindCoreLamination(shared_.EI);
    // `deepest` also takes in the build, so the frame is wide enough for layers that rise above
    // the bobbin's depth.
    double widths = 0, deepest = 0;
    for (const WindingSpace& s : plan_.spaces) {
      widths += s.width;
      deepest = std::max({deepest, s.depth, s.build});
    }
    const double n = static_cast<double>(plan_.spaces.size());
    // Frame used without a matching lamination: 1 mm beside the deepest space, and 1 mm at each
    // end and between the spaces. Two spaces of 20 mm give a height of 40 + 3 = 43 mm.
    double windowW = deepest + 1, windowH = widths + (n + 1);
    // The real window height is used only if all the spaces fit into it, which keeps the gap below
    // from going negative. The width is only ever enlarged, so the build stays inside the frame.
    if (lam != nullptr && lam->WinHeight >= widths && lam->WinWidth > 0) {
      windowW = std::max(windowW, lam->WinWidth);
      windowH = lam->WinHeight;
    }
    // The spare height is shared equally: one 40 mm space in a 43 mm window gets 1.5 mm below it
    // and 1.5 mm above.
    const double gap = (windowH - widths) / (n + 1);
    // One factor for both directions keeps the proportions; the tighter one decides. A window of
    // 15 × 43 mm in a box of 110 × 78 mm allows 7.3 and 1.8, so 1.8 is used.
    const double scale = std::min(boxW / windowW, boxH / windowH);
    const double x0 = kMargin + 8, y0 = top;
    // Page coordinates grow downwards, so z is flipped here: in a 43 mm window a 40 mm space at z
    // = 1.5 starts 43 - 1.5 - 40 = 1.5 mm below the top. The scale is applied here too, so callers
    // pass real millimetres.
    auto R = [&](double r, double z, double dr, double dz) {
      // Radial r to the right, along the leg z upwards from the window's foot.
      return Box(x0 + r * scale, y0 + (windowH - z - dz) * scale, dr * scale, dz * scale);
    };
    p_.setPen(QPen(Qt::black, Px(0.35)));
    p_.setBrush(QColor(210, 210, 210));
    // The leg is a fixed 6 mm wide on paper; only its height follows the scale.
    p_.drawRect(Box(x0 - 6, y0, 6, windowH * scale));  // the centre leg
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(R(0, 0, windowW, windowH));
    Font(7);
    p_.save();
    // Moves the origin to the middle of the leg and turns it, so the label can be centred on (0,
    // 0) and reads upwards. The restore below undoes both before the scaled drawing goes on.
    p_.translate(Px(x0 - 3), Px(y0 + windowH * scale / 2));
    p_.rotate(-90);
    p_.drawText(QRectF(-Px(20), -Px(2), Px(40), Px(4)), Qt::AlignCenter, QStringLiteral("中柱"));
    p_.restore();

    const process::ProcessSettings& st = plan_.settings;
    // The first space lies at the foot of the window, and each further one above it after a gap.
    double z = gap;
    for (std::size_t si = 0; si < plan_.spaces.size(); ++si) {
      const WindingSpace& s = plan_.spaces[si];
      p_.setPen(QPen(Qt::gray, Px(0.25), Qt::DashLine));
      p_.drawRect(R(0, z, s.depth, s.width));
      p_.setPen(Qt::NoPen);
      // Height of the build so far above the floor of this space. Each tape and layer is drawn at
      // r and then adds its own thickness, so the order of drawing is the order of winding.
      double r = 0;
      bool firstInSpace = true;
      for (std::size_t wi = 0; wi < plan_.windings.size(); ++wi) {
        const PlannedWinding& w = plan_.windings[wi];
        if (w.space != static_cast<int>(si)) continue;
        if (!firstInSpace) {
          // Section 1-2 continues the same primary over section 2-3, so it is separated by
          // interlayer tape; other windings get the thicker or thinner interwinding insulation set
          // for them.
          const double t = w.name == "1-2" ? st.interlayer.Build() : st.interwinding.Build();
          p_.setBrush(kTapeColour.darker(130));
          p_.drawRect(R(r, z, t, s.width));
          r += t;
        }
        firstInSpace = false;
        // Coloured by the index in the whole plan, not within the space, because the legend picks
        // its swatches by the same index. After nine windings the colours repeat.
        const QColor colour = kWindingColours[wi % std::size(kWindingColours)];
        for (std::size_t li = 0; li < w.layers.size(); ++li) {
          p_.setBrush(colour);
          const double layer = w.overall * st.bulge;
          // The strands of a turn lie side by side along the leg: 49 turns of two strands at 0.5
          // mm take 49 mm. The wire starts at the margin kept free at the flange, while tapes
          // cover the full width. Only the thickness carries the bulge factor.
          p_.drawRect(R(r, z + st.margin, layer, w.layers[li] * w.overall * w.strands));
          r += layer;
          if (process::TapedAfter(w, static_cast<int>(li))) {
            p_.setBrush(kTapeColour);
            p_.drawRect(R(r, z, st.interlayer.Build(), s.width));
            r += st.interlayer.Build();
          }
        }
      }
      // Still true when no winding lies in this space, and then no outer wrap is drawn.
      if (!firstInSpace) {
        p_.setBrush(kTapeColour.darker(130));
        p_.drawRect(R(r, z, st.outer.Build(), s.width));
      }
      // The depth the bobbin offers, over the layers.
      p_.setPen(QPen(Qt::red, Px(0.5), Qt::DashLine));
      // A rectangle of zero width gives the two ends of the line through the same flip and scale
      // as the layers. It is drawn after them so that it stays visible; a layer to its right
      // exceeds the depth.
      p_.drawLine(R(s.depth, z, 0, s.width).topLeft(), R(s.depth, z, 0, s.width).bottomLeft());
      p_.setPen(Qt::black);
      p_.drawText(R(0, z, windowW, s.width).adjusted(Px(1), 0, 0, 0), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter),
                  Q(s.name) + QStringLiteral(" "));
      z += s.width + gap;
    }
    p_.setBrush(Qt::NoBrush);
    p_.setPen(Qt::black);
    // Legend and scale beside the drawing.
    const double lx = x0 + windowW * scale + 8;
    double ly = top;
    Font(7.5);
    for (std::size_t wi = 0; wi < plan_.windings.size(); ++wi) {
      p_.fillRect(Box(lx, ly + 0.8, 4, 2.4), kWindingColours[wi % std::size(kWindingColours)]);
      const PlannedWinding& w = plan_.windings[wi];
      p_.drawText(Box(lx + 6, ly, 60, 4), static_cast<int>(Qt::AlignVCenter),
                  Q(w.name) + QStringLiteral(" ") + QString::number(w.turns) + QStringLiteral(" 匝，") +
                      QString::number(w.layers.size()) + QStringLiteral(" 层"));
      ly += 4;
    }
    p_.fillRect(Box(lx, ly + 0.8, 4, 2.4), kTapeColour);
    p_.drawText(Box(lx + 6, ly, 60, 4), static_cast<int>(Qt::AlignVCenter), QStringLiteral("绝缘胶带"));
    ly += 4;
    p_.setPen(QPen(Qt::red, Px(0.35), Qt::DashLine));
    p_.drawLine(At(lx, ly + 2), At(lx + 4, ly + 2));
    p_.setPen(Qt::black);
    p_.drawText(Box(lx + 6, ly, 60, 4), static_cast<int>(Qt::AlignVCenter), QStringLiteral("绕线深度"));
    ly += 6;
    // Millimetres on paper for one real millimetre, so 1.8 : 1 is an enlargement. It is rounded
    // for print, while the drawing uses the full value.
    p_.drawText(Box(lx, ly, 70, 4), static_cast<int>(Qt::AlignVCenter),
                QStringLiteral("比例 %1 : 1").arg(Num(scale, 1)));
  }

  QPainter& p_;
  const DesignSheet& sheet_;
  const DesignShared& shared_;
  const WindingPlan& plan_;
  QString family_;
  double y_ = 0;  // mm from the top of the page
};

}  // namespace

// Returns the whole document, or an empty array when painting cannot begin. A GUI application must
// exist already, since Page looks up fonts.
QByteArray ProcessSheetPdf(const DesignSheet& sheet, const DesignShared& shared, const WindingPlan& plan) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the painter first and then the writer, both before the bytes are
    // returned, so the writer is finished with the buffer by then.
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    // No writer margins, because Page measures from the edge of the paper and keeps kMargin
    // itself; margins here would shift the whole page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(QStringLiteral("绕线工艺单"));
    writer.setCreator(QStringLiteral("ei-transformer"));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    Page(painter, sheet, shared, plan).Paint();
    // Ends the painting, which completes the PDF in the buffer while the writer still exists.
    painter.end();
  }
  return bytes;
}

}  // namespace ei::exports
