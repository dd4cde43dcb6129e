// The winding process sheet (绕线工艺单) of a design that fits: how every winding is laid
// on the bobbin layer by layer, how it is insulated, how much wire to buy and what the
// finished transformer must measure. Built from the numbers the run itself worked with, so
// that the winding room winds exactly the design on the sheet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/design_check.h"
#include "design/run_design.h"
#include "design/wound_design.h"
#include "model/sheet_model.h"

namespace ei::process {

// A tape wound round the whole winding width, `wraps` times.
struct Insulation {
  std::string material;
  double thickness = 0;  // mm, one wrap
  int wraps = 0;
  double Build() const { return thickness * wraps; }
};

// Where a winding gets interlayer tape, by its bare wire size and the voltage between two
// adjacent layers (2 × turns per layer × volts per turn, the most between the two ends).
struct InterlayerRule {
  double fromBare = 0.25;       // mm: finer wire is wound without interlayer tape
  int every = 3;                // from fromBare: a tape after every `every` layers
  double eachLayerFrom = 0.5;   // mm: from this size a tape after every layer
  double volts = 50;            // V: a tape after every layer where the layers differ by more
};

// The insulation between primary and secondaries the product is sold with, and the kind of
// test: each kind has its own hi-pot voltage and insulation resistance, kept by the engineer.
enum class InsulationKind { Basic, Reinforced };  // 基本绝缘; 双重或加强绝缘
enum class TestDuration { Routine, Type };         // 出厂试验 (every unit); 型式试验
inline constexpr int kInsulationKinds = 2;

// The dielectric values of one insulation kind; 0 where the engineer has set none, which
// leaves the value blank on the sheet: no standard's table is at hand to take one from.
struct DielectricPreset {
  double hipotVolts = 0;          // a.c. r.m.s., primary to secondaries and to the core
  double insulationMegohms = 0;   // least insulation resistance at the test's d.c. voltage
};

// What the workshop decides rather than the design: insulation, margins, scrap and the
// tolerances of the final test. The defaults and their reasons are in docs/process-sheet.md.
struct ProcessSettings {
  Insulation interlayer{"聚酯薄膜胶带", 0.05, 1};    // between the layers of one winding
  Insulation interwinding{"聚酯薄膜胶带", 0.05, 3};  // between two windings
  Insulation outer{"聚酯薄膜胶带", 0.05, 2};         // over the last winding of a space
  InterlayerRule interlayerRule;        // which windings get the interlayer tape, how often
  double bulge = 1.08;                  // a winding's build over its layers × overall diameter
  double margin = 0.5;                  // mm left free at each flange
  double scrapPercent = 3;              // wire bought beyond the winding's own length
  double resistanceTolerance = 10;      // ± % of the DC resistance where the wire table gives no tolerance
  double roomTemperature = 20;          // °C the resistances are measured at
  double voltageTolerance = 5;          // ± % of the no-load and load voltages
  double noLoadCurrentTolerance = 20;   // + % of the no-load current
  InsulationKind insulation = InsulationKind::Basic;
  TestDuration duration = TestDuration::Routine;
  DielectricPreset dielectric[kInsulationKinds];  // by InsulationKind
};

// Why the settings cannot be used (a thickness, margin or tolerance that is negative or not
// finite, a wrap count below 0, a layer step below 1), or nullopt.
std::optional<std::string> SettingsProblem(const ProcessSettings& s);

// A lead of a winding: the terminal it goes to and the colour of its sleeve.
struct Lead {
  std::string terminal;  // "1", "2", "3" for the primary's ends and tap; "S1头", "S1尾", ...
  std::string colour;
};

// One winding as the winding room lays it.
struct PlannedWinding {
  std::string name;    // "P1", or "2-3" and "1-2" for a tapped primary; "S1" ... "S7"
  int row = 0;         // row of the sheet's winding table: 0 the primary, 1 to 7 S1 to S7
  int space = 0;       // index into WindingPlan::spaces
  std::string metal;   // 铜, 铜包铝, 铝
  double bare = 0;     // bare diameter, mm
  double overall = 0;  // overall (enamelled) diameter the layers are laid with, mm
  const char* overallBasis = "";  // where it comes from: kFromWireTable, kInterpolated, kFromCalculation
  int strands = 1;     // wound side by side as one turn
  int turns = 0;
  int turnsPerLayer = 0;    // 0: not even one turn fits between the margins
  std::vector<int> layers;  // turns of each layer, the first layer first
  double lastLayerFill = 0; // turns of the last layer over turns per layer
  double layerVolts = 0;    // most voltage between two adjacent layers, V
  int tapeEvery = 0;        // the interlayer tape after every n-th layer; 0: none
  double build = 0;         // radial build of the layers (with the bulge) and their tape, mm
  double buildAfter = 0;    // build of its space up to and including this winding, mm
  Lead start, finish;
  std::optional<int> tapTurn;  // the tap, counted from the start of the primary
  double lengthM = 0;     // wire of all strands, m (the run's length figure)
  // Wire of all strands in the turns wound, m: the run's length per turn times `turns`. A
  // secondary's length figure stands for the turns at the start of the run's last pass, which
  // it then corrects for the resistive drops, often by a tenth; a coil of the listed turns
  // measures the resistance of this length.
  double coilLengthM = 0;
  double weightG = 0;     // the run's wire weight, g
  double buyLengthM = 0;  // the wire of the turns wound with the scrap allowance, m
  double buyWeightG = 0;  // the weight of that wire, g
  double resistance = 0;  // the run's DC resistance, ohm (the calculation's, with its hot allowance)
};

// Where a winding's overall diameter comes from: the wire table's row of its size and grade,
// interpolated between the two rows around its size, or (a size outside the table) the
// calculation's own enamel table.
inline constexpr const char* kFromWireTable = "线规表";
inline constexpr const char* kInterpolated = "线规表插值";
inline constexpr const char* kFromCalculation = "计算线径表";

// Whether the interlayer tape follows a winding's `layer` (0 the first).
bool TapedAfter(const PlannedWinding& w, int layer);

// A winding space of the bobbin: the whole window (工字), or one of its two sections.
struct WindingSpace {
  std::string name;  // "绕线区", "初级", "次级", "大槽", "小槽"
  double width = 0;  // along the core leg, mm
  double depth = 0;  // radial, mm
  double usableWidth = 0;  // less the margin at each flange
  double build = 0;  // the windings, their insulation and the outer wrap, mm
  bool laid = true;  // every winding in it has at least one turn per layer
};

// A test value with its band.
struct TestValue {
  std::string winding;    // "P1", "1-2", "2-3", "1-3", "S1" ...
  std::string condition;  // how it is measured
  double nominal = 0;
  double low = 0;         // nominal less the tolerance (the no-load current has none)
  double high = 0;
  std::string unit;
  std::string remark;     // where the value or its band comes from, when that needs saying
};

// The resistance of a winding as a good coil measures it.
struct ResistanceTest {
  TestValue value;       // at the room's temperature
  double at20 = 0;       // nominal at 20 °C, Ω
  double resistivity = 0;  // of the metal at 20 °C, Ω·mm²/m
};

// The dielectric tests, as the engineer set them for the insulation kind; 0: not set.
struct DielectricTest {
  InsulationKind insulation = InsulationKind::Basic;
  TestDuration duration = TestDuration::Routine;
  double hipotVolts = 0;
  double seconds = 0;
  double insulationVolts = 0;  // d.c.
  double insulationMegohms = 0;
};

struct TestPlan {
  std::vector<ResistanceTest> resistance;  // DC resistance at the room's temperature
  double temperature = 20;                 // °C
  std::vector<TestValue> noLoadVoltage;  // secondaries open, rated primary voltage
  std::vector<TestValue> loadVoltage;    // secondaries at their rated currents
  TestValue noLoadCurrent;               // the primary's current with all secondaries open, mA
  double magnetising = 0, ironLoss = 0;  // its two components, mA
  DielectricTest dielectric;
};

struct WindingPlan {
  std::vector<WindingSpace> spaces;
  std::vector<PlannedWinding> windings;  // in winding order
  TestPlan tests;
  ProcessSettings settings;
  double frequency = 0;  // Hz the design was calculated for
  Calibration calibration;  // the samples' correction its test values carry, when on
};

// The plan of the run that left `wound` on `sheet`.
// With a calibration on, the test values are what the workshop's samples predict: the
// resistances times its resistance factor, the no-load current from its iron-loss and
// magnetising factors; the layers are the same.
WindingPlan PlanWindings(const DesignSheet& sheet, const WoundDesign& wound,
                         const ProcessSettings& settings, const Calibration& calibration = {});

// Why a run leaves no process sheet ("绕不下", the temperature stop, the refusal's own
// message), or nullopt for a run that ended "能绕下".
std::optional<std::string> WhyNoPlan(const RunResult& run);

// The layer-based build check beside the area-based fill factors, as the design check's
// item "build": the fullest space's build (0.01 mm) against its winding depth, or
// "无法排线" when a winding gets not one turn between the margins. `fail` when the layers
// do not come out in the depth. It informs only: the run's own verdict stands.
CheckItem CheckBuild(const WindingPlan& plan);
// The same straight from a run's windings (the check needs no order data or lead colours);
// with CheckTexts::None the verdict alone, value and limit left empty.
CheckItem BuildItem(const WoundDesign& wound, const ProcessSettings& settings, CheckTexts texts = CheckTexts::All);

// The warning at the head of the process sheet of a design whose layers do not come out in
// its bobbin: "按此工艺绕不下：" and, for every space that fails, what is over by how much (or the
// winding that gets not one turn between the margins). nullopt when the build check passes.
std::optional<std::string> BuildWarning(const WindingPlan& plan);

// A value rounded half up to `decimals` places, as the sheet shows plan figures.
double Rounded(double value, int decimals);
// A run's figure as the sheet shows it (15 digits): 14.54 g, not 14.540000000000001.
double Shown(double v);

}  // namespace ei::process
