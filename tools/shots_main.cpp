// ei-sheet-shots: starts the program as ei-transformer does, presses "计算" on the default
// design sheet, then on the cost sheet, and saves both sheets as PNG images into the
// directory given (default: docs). Prints the start-up and calculation times.
//   ei-sheet-shots [directory] [--runs N]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>
#include <cstdio>

#include "design/scripted_host.h"
#include "ui/app_setup.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"

namespace {

long long WallClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch()).count();
}

void WaitExposed(QWidget& w) {
  QElapsedTimer t;
  t.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ei::ui::SetupApplication(app);
  // The pictures show the sheets as a first start shows them: settings in a scratch folder,
  // neither the engineer's banner, windows and zoom read nor anything kept.
  QTemporaryDir scratchSettings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratchSettings.path());
  QString dir = QStringLiteral("docs");
  int runs = 20;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
      runs = args[++i].toInt();
    } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
      std::printf("ei-sheet-shots [directory] [--runs N]: saves both sheets after 计算 as PNG images\n");
      return 0;
    } else if (args[i].startsWith(QLatin1Char('-'))) {
      // Never a folder: an option mistyped would otherwise become a folder of that name.
      std::fprintf(stderr, "ei-sheet-shots: unknown option %s\n", qPrintable(args[i]));
      return 2;
    } else {
      dir = args[i];
    }
  }

  ei::ui::PrintSettings noPrinting;
  noPrinting.hasPrinter = [] { return false; };
  noPrinting.choosePdfPath = [](QWidget*, const QString&, const QString&) { return QString(); };
  ei::ui::Sheets sheets(noPrinting);
  sheets.Start();
  WaitExposed(sheets.Design());
  const long long shownNs = WallClockNs();
  const qint64 startupMs = sinceMain.elapsed();

  // The first press, as the engineer makes it: click, calculation, fields updated and painted.
  auto* calculate = sheets.Design().findChild<QPushButton*>(QStringLiteral("cmdcaculate"));
  QElapsedTimer t;
  t.start();
  calculate->click();
  sheets.Design().repaint();
  const double firstMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
  QDir().mkpath(dir);
  const bool designSaved = sheets.Design().SheetImage().save(QDir(dir).filePath(QStringLiteral("design-sheet.png")));

  // Later presses on the same sheet (diameters and turns now kept from the first run).
  ei::DesignSheet keep = sheets.Book().design;
  ei::DesignShared keepShared = sheets.Book().shared;
  t.restart();
  for (int i = 0; i < runs; ++i) {
    calculate->click();
    sheets.Design().repaint();
  }
  const double laterMs = runs > 0 ? static_cast<double>(t.nsecsElapsed()) / 1e6 / runs : 0;
  // The engine alone on the same sheet, for the share of the press that is calculation.
  ei::ScriptedHost quiet({}, "date");  // every prompt cancelled
  quiet.keepLines = false;
  ei::RunScratch scratch;
  t.restart();
  for (int i = 0; i < runs; ++i) {
    ei::DesignSheet sheet = keep;
    ei::DesignShared shared = keepShared;
    ei::RunDesign(sheet, shared, quiet, scratch);
  }
  const double engineMs = runs > 0 ? static_cast<double>(t.nsecsElapsed()) / 1e6 / runs : 0;
  sheets.Book().design = keep;
  sheets.Book().shared = keepShared;
  sheets.Design().Show(keep);

  sheets.ShowCost();
  WaitExposed(sheets.Cost());
  ei::ui::CostWindow& cost = sheets.Cost();
  cost.Cell(ei::CF::txtX1).SetText(QStringLiteral("60"));
  cost.Cell(ei::CF::txtX2).SetText(QStringLiteral("60"));
  cost.Cell(ei::CF::txtY4).SetText(QStringLiteral("0.35"));
  cost.Cell(ei::CF::txtV3).SetText(QStringLiteral("0.2"));
  cost.findChild<QPushButton*>(QStringLiteral("cmdcaculate"))->click();
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  QApplication::processEvents();
  const bool costSaved = cost.SheetImage().save(QDir(dir).filePath(QStringLiteral("cost-sheet.png")));

  std::printf("design sheet shown at wall clock %lld ns\n", shownNs);
  std::printf("start-up (main to design sheet exposed): %lld ms\n", static_cast<long long>(startupMs));
  std::printf("first 计算 to fields updated and painted: %.2f ms\n", firstMs);
  std::printf("later 计算 presses, mean of %d: %.2f ms (engine alone %.3f ms)\n", runs, laterMs, engineMs);
  std::printf("screenshots %s, %s in %s\n", designSaved ? "design-sheet.png" : "(design failed)",
              costSaved ? "cost-sheet.png" : "(cost failed)", qPrintable(dir));
  sheets.End();
  return designSaved && costSaved ? 0 : 1;
}
