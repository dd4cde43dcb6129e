#include "ui/sheet_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>

#include "ui/sheet_widgets.h"

namespace ei::ui {

SheetWindow::SheetWindow(const QString& title, QSize size) : QWidget(nullptr), caption_(title) {
  setObjectName(title);
  setWindowTitle(title);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(size);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(paper::kSheet));
  setPalette(pal);
}

void SheetWindow::SetMenuBar(QMenuBar* bar) {
  const QSize sheet = SheetArea().size();
  bar->setParent(this);
  bar->setNativeMenuBar(false);  // a global menu elsewhere on the screen would leave a gap
  menuBar_ = bar;
  layout()->setMenuBar(bar);
  int h = bar->heightForWidth(sheet.width());
  if (h <= 0) h = bar->sizeHint().height();
  sheetTop_ = h;
  setFixedSize(sheet.width(), sheet.height() + h);
}

QPixmap SheetWindow::SheetImage() { return grab(SheetArea()); }

void SheetWindow::SetDocumentName(const QString& name) {
  setWindowTitle(name.isEmpty() ? caption_ : caption_ + QStringLiteral(" - ") + name);
}

QLabel* SheetWindow::MakeSwitchHint(const QString& text) {
  hint_ = Caption(text, this, true);
  QFont f = hint_->font();
  f.setPointSize(8);
  hint_->setFont(f);
  hint_->setObjectName(QStringLiteral("switchHint"));
  hint_->setCursor(Qt::PointingHandCursor);
  return hint_;
}

QGridLayout* SheetWindow::MakeHeader(std::string_view heading, int headingPoints, QWidget* date,
                                     int sideWidth, const QString& hint) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(0);
  grid->setColumnMinimumWidth(0, sideWidth);
  grid->setColumnMinimumWidth(2, sideWidth);
  grid->setColumnStretch(1, 1);
  auto* title = Caption(heading, this);
  title->setObjectName(QStringLiteral("heading"));
  title->setFont(Sized(font(), headingPoints, true));
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 1);
  auto* banner = Caption(kBanner, this, true);
  banner->setObjectName(QStringLiteral("banner"));
  banner->setFont(Sized(font(), 10));
  banner->setAlignment(Qt::AlignCenter);
  grid->addWidget(banner, 1, 1);
  grid->addWidget(date, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(MakeSwitchHint(hint), 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  return grid;
}

bool SheetWindow::IsBackground(QPoint pos) const {
  if (!SheetArea().contains(pos)) return false;
  for (QWidget* w = childAt(pos); w != nullptr && w != this; w = w->parentWidget()) {
    if (w == hint_) return true;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w))
      return false;
  }
  return true;
}

void SheetWindow::mousePressEvent(QMouseEvent* event) {
  pressOnBackground_ = event->button() == Qt::LeftButton && IsBackground(event->position().toPoint());
  event->accept();
}

void SheetWindow::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressOnBackground_ && event->button() == Qt::LeftButton &&
                     IsBackground(event->position().toPoint());
  pressOnBackground_ = false;
  event->accept();
  if (click) emit backgroundClicked();
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closeRequested();
}

}  // namespace ei::ui
