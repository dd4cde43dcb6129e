// The sheets on the screen they are given (run on offscreen screens of 1366 × 768 and
// 1920 × 1080 pixels, and at scale factor 2): each window within the available screen,
// resizable, the whole sheet in view at start with every command button, and "适合窗口"
// using the room there is; the adviser's dialog within the screen with its buttons.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableWidget>
#include <QProgressBar>
#include <QTest>

#include "ui/advise_dialog.h"
#include "ui/check_panel.h"
#include "ui/app_setup.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

class ScreenTest : public QObject, SheetsUnderTest {
  Q_OBJECT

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
    if (D().frameGeometry().width() + 8 + panel.frameGeometry().width() <= available.width())
      QVERIFY2(!panel.frameGeometry().intersects(D().frameGeometry()), qPrintable(where()));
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
      // A window tall enough shows the settings whole: every free variable and the objective
      // in view without scrolling.
      if (d->height() >= 600) {
        std::vector<QWidget*> settings;
        for (QCheckBox* b : d->findChildren<QCheckBox*>())
          if (b->objectName().startsWith(QStringLiteral("free_"))) settings.push_back(b);
        QCOMPARE(settings.size(), std::size_t{7});
        settings.push_back(d->findChild<QComboBox*>(QStringLiteral("adviseObjective")));
        for (QWidget* w : settings) {
          QVERIFY(w);
          QScrollArea* scroll = nullptr;
          for (QWidget* up = w; up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
          QVERIFY(scroll);
          const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
          QVERIFY2(scroll->viewport()->rect().contains(at), qPrintable(w->objectName()));
        }
      }
      checked = true;
    });
    D().findChild<QAction*>(QStringLiteral("actionAdvise"))->trigger();
    QVERIFY(checked);
  }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
