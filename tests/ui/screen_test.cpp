// The sheets on the screen they are given (run on offscreen screens of 1366 × 768,
// 1280 × 720 and 1920 × 1080 pixels, and 1920 × 1080 at scale factor 2): each window within
// the available screen, resizable, the whole sheet in view at start with every command
// button, and "适合窗口" using the room there is; every dialog within the screen with its
// buttons and settings in view; the check panel beside the sheet, covering none of it.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QProgressBar>
#include <QTest>

#include "library/library.h"
#include "library/summary.h"
#include "io/case_io.h"
#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/app_setup.h"
#include "ui/compare_dialog.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/library_dialog.h"
#include "ui/load_dialog.h"
#include "ui/process_settings_dialog.h"
#include "ui/samples_dialog.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

QString Where(const QWidget* w) {
  const QRect f = w->frameGeometry();
  const QRect a = w->screen()->availableGeometry();
  return QStringLiteral("%1 %2,%3 %4x%5 on %6x%7")
      .arg(w->objectName()).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(a.width()).arg(a.height());
}

// Whether `w` is whole in view in its window: inside the window and inside every scrolled
// area round it, without scrolling.
bool WholeInView(const QWidget* w) {
  if (!w->isVisibleTo(w->window())) return false;
  for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
    const QRect at(w->mapTo(up, QPoint(0, 0)), w->size());
    if (!up->rect().contains(at)) return false;
    if (up->isWindow()) break;
  }
  return true;
}

// A dialog as the engineer sees it: the whole frame within the available screen, every
// button and every setting of the page shown in view.
void CheckDialogInView(QWidget* d) {
  QApplication::processEvents();
  const QRect available = d->screen()->availableGeometry();
  QVERIFY2(available.contains(d->frameGeometry()), qPrintable(Where(d)));
  int checked = 0;
  for (QWidget* w : d->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w);
    if (!control || !w->isVisibleTo(d) || w->parentWidget()->inherits("QAbstractSpinBox") ||
        w->parentWidget()->inherits("QComboBox") || w->inherits("QTableCornerButton") ||
        w->parentWidget()->inherits("QTabBar"))
      continue;
    ++checked;
    QVERIFY2(WholeInView(w), qPrintable(QStringLiteral("%1 (%2) of %3")
                                            .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                                 Where(d))));
  }
  QVERIFY(checked > 0);
}

}  // namespace

class ScreenTest : public QObject, SheetsUnderTest {
  Q_OBJECT

  // Opens the dialog of type Dialog that `action` of the design sheet shows, and checks it in view.
  template <typename Dialog>
  void CheckDialogOf(const char* action) {
    bool seen = false;
    WhenModal<Dialog>([&](Dialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      CheckDialogInView(d);
      seen = true;
    });
    D().findChild<QAction*>(QString::fromLatin1(action))->trigger();
    QVERIFY2(seen, action);
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
    // The screen is the one the run was set up with.
    const QByteArray expected = qgetenv("EI_TEST_SCREEN");  // "1366x768", device pixels
    if (!expected.isEmpty()) {
      QScreen* screen = QGuiApplication::primaryScreen();
      const QSize device = screen->geometry().size() * screen->devicePixelRatio();
      QCOMPARE(QStringLiteral("%1x%2").arg(device.width()).arg(device.height()), QString::fromLatin1(expected));
    }
  }
  void init() {
    StartSheets();
    QVERIFY(QTest::qWaitForWindowExposed(&D()));
  }
  void cleanup() { sheets_.reset(); }

  void bothSheetsFitTheScreen() {
    for (SheetWindow* w : {static_cast<SheetWindow*>(&D()), static_cast<SheetWindow*>(&sheets_->Cost())}) {
      if (w != &D()) sheets_->ShowCost();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      QApplication::processEvents();
      const QRect available = w->screen()->availableGeometry();
      QVERIFY2(w->width() <= available.width() && w->height() <= available.height(),
               qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                              .arg(w->width()).arg(w->height()).arg(available.width()).arg(available.height())));
      QVERIFY(w->maximumWidth() <= available.width() && w->maximumHeight() <= available.height());
      QVERIFY(w->minimumWidth() < w->maximumWidth() && w->minimumHeight() < w->maximumHeight());  // resizable
      // The whole sheet in view at start, every command button inside the window.
      auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("sheetScroll"));
      QVERIFY(scroll->viewport()->width() >= w->Paper()->width());
      QVERIFY(scroll->viewport()->height() >= w->Paper()->height());
      for (QPushButton* b : w->Paper()->findChildren<QPushButton*>()) {
        const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
        QVERIFY2(w->rect().contains(at), qPrintable(b->objectName()));
      }
      // The largest window there is, and the sheet fitted into it.
      w->resize(w->maximumSize());
      QApplication::processEvents();
      w->findChild<QAction*>(QStringLiteral("actionZoomFit"))->trigger();
      QApplication::processEvents();
      QVERIFY(scroll->viewport()->width() >= w->Paper()->width());
      QVERIFY(scroll->viewport()->height() >= w->Paper()->height());
      const bool fills = w->Paper()->width() >= scroll->viewport()->width() - 2 ||
                         w->Paper()->height() >= scroll->viewport()->height() - 2;
      QVERIFY(fills);
      // A screen that has room for more than the sheet at 96 dpi lets the sheet grow.
      const QSize sheet = w == &D() ? QSize(792, 566) : QSize(592, 466);
      if (available.width() > sheet.width() * 1.3 && available.height() > sheet.height() * 1.3 + 40)
        QVERIFY2(w->Zoom() > 1.1, qPrintable(QString::number(w->Zoom())));
      if (available.height() < sheet.height()) QVERIFY(w->Zoom() < 1);
    }
  }

  // The check panel comes up beside the sheet: where the screen has room for both side by side,
  // it covers none of the sheet, the sheet stepping left when the room is not on its right.
  void checkPanelBesideTheSheet() {
    const QRect available = D().screen()->availableGeometry();
    D().move(available.center() - QPoint(D().frameGeometry().width() / 2, D().frameGeometry().height() / 2));
    QApplication::processEvents();
    D().findChild<QAction*>(QStringLiteral("actionCalculate"))->trigger();
    QApplication::processEvents();
    CheckPanel& panel = sheets_->Check();
    QVERIFY(panel.isVisible());
    const auto where = [&] {
      const QRect p = panel.frameGeometry(), d = D().frameGeometry();
      return QStringLiteral("sheet %1,%2 %3x%4, panel %5,%6 %7x%8 on %9x%10")
          .arg(d.x()).arg(d.y()).arg(d.width()).arg(d.height()).arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height())
          .arg(available.width()).arg(available.height());
    };
    QVERIFY2(available.contains(panel.frameGeometry()), qPrintable(where()));
    QVERIFY2(available.contains(D().frameGeometry()), qPrintable(where()));
    // On every screen, at every scale: the panel covers nothing of the sheet, which stays
    // whole in view with its buttons, and the panel's own table and limits are in view.
    QVERIFY2(!panel.frameGeometry().intersects(D().frameGeometry()), qPrintable(where()));
    auto* scroll = D().findChild<QScrollArea*>(QStringLiteral("sheetScroll"));
    QVERIFY(scroll->viewport()->width() >= D().Paper()->width());
    QVERIFY(scroll->viewport()->height() >= D().Paper()->height());
    for (QPushButton* b : D().Paper()->findChildren<QPushButton*>()) QVERIFY2(WholeInView(b), qPrintable(b->objectName()));
    CheckDialogInView(&panel);
    QVERIFY(panel.Table()->height() > 100);
  }

  // Each dialog within the screen, its buttons and settings in view.
  void compareDialogFitsTheScreen() {
    CheckDialogOf<CompareDialog>("actionCompare");
    // Where the screen has the room, every column in view: no horizontal scroll bar.
    bool seen = false;
    WhenModal<CompareDialog>([&](CompareDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      QApplication::processEvents();
      QHeaderView* head = d->Table()->horizontalHeader();
      int needed = 0;
      for (int c = 0; c + 1 < head->count(); ++c) needed += head->sectionSize(c);  // sized to their contents
      needed += head->sectionSizeHint(head->count() - 1);
      if (needed + 120 <= d->screen()->availableGeometry().width())
        QVERIFY2(!d->Table()->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 needed, %2 wide").arg(needed).arg(d->width())));
      seen = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionCompare"))->trigger();
    QVERIFY(seen);
  }
  void processSettingsFitTheScreen() { CheckDialogOf<ProcessSettingsDialog>("actionProcessSettings"); }
  void libraryAndHistoryFitTheScreen() {
    const QString path = dir_.filePath(QStringLiteral("screen.eilib"));
    {
      library::Library lib(path.toStdString());
      const std::string c = io::DesignFileJson(Workbook{});
      const library::DesignId id = lib.Add("a", c, library::SummarizeCase(c));
      lib.AddRevision(id, c, library::SummarizeCase(c));
    }
    sheets_->Document().Library().SetPath(path, false);
    bool seen = false;
    WhenModal<LibraryDialog>([&](LibraryDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      CheckDialogInView(d);
      d->View()->selectRow(0);
      WhenModal<HistoryDialog>([&](HistoryDialog* h) {
        auto closeHistory = qScopeGuard([h] { h->reject(); });
        CheckDialogInView(h);
        seen = true;
      });
      d->ShowHistory();
    });
    D().findChild<QAction*>(QStringLiteral("actionLibrary"))->trigger();
    QVERIFY(seen);
  }

  // A secondary's load (its 负载 button) and the samples of a library design, in view.
  void loadAndSamplesFitTheScreen() {
    bool seen = false;
    WhenModal<LoadDialog>([&](LoadDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      CheckDialogInView(d);
      seen = true;
    });
    QTest::mouseClick(D().LoadButton(1), Qt::LeftButton);
    QVERIFY(seen);

    const QString path = dir_.filePath(QStringLiteral("samples.eilib"));
    library::DesignId id = 0;
    {
      library::Library lib(path.toStdString());
      const std::string c = io::DesignFileJson(Workbook{});
      id = lib.Add("a", c, library::SummarizeCase(c));
    }
    sheets_->Document().Library().SetPath(path, false);
    QVERIFY(sheets_->Document().Library().OpenDesign(&D(), id));
    seen = false;
    WhenModal<SamplesDialog>([&](SamplesDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      for (int page = 0; page < d->Pages()->count(); ++page) {
        d->Pages()->setCurrentIndex(page);
        CheckDialogInView(d);
      }
      seen = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionSamples"))->trigger();
    QVERIFY(seen);
  }

  // The adviser opens within the available screen, its bottom row (status, progress, 开始
  // 取消 关闭) and the result tabs inside the window.
  void adviserFitsTheScreen() {
    bool checked = false;
    WhenModal<AdviseDialog>([&](AdviseDialog* d) {
      auto close = qScopeGuard([d] { d->reject(); });
      QApplication::processEvents();
      const QRect available = d->screen()->availableGeometry();
      QVERIFY2(available.contains(d->frameGeometry()),
               qPrintable(QStringLiteral("%1 x %2 at %3, %4 on %5 x %6")
                              .arg(d->width()).arg(d->height()).arg(d->x()).arg(d->y())
                              .arg(available.width()).arg(available.height())));
      for (QWidget* w : std::initializer_list<QWidget*>{d->StartButton(), d->CancelButton(), d->ProgressBar(),
                                                        d->Table(), d->findChild<QPushButton*>(QStringLiteral("adviseClose"))}) {
        QVERIFY(w);
        const QRect at(w->mapTo(d, QPoint(0, 0)), w->size());
        QVERIFY2(d->rect().contains(at) && w->isVisible(), qPrintable(w->objectName()));
      }
      QVERIFY(d->Table()->height() > 60);  // the results keep some room
      // The settings whole in view on every screen: every free variable, the flux grid, the
      // hard checks and the objective with 列出前, without scrolling.
      std::size_t free = 0;
      for (QCheckBox* b : d->findChildren<QCheckBox*>()) free += b->objectName().startsWith(QStringLiteral("free_"));
      QCOMPARE(free, std::size_t{7});
      CheckDialogInView(d);
      checked = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(checked);
  }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
