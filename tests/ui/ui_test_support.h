// What the UI tests share: answering modal dialogs, typing into fields, the print hooks
// that go to a PDF file without a dialog, the text of a PDF file, and the fixture both suites hold.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QRectF>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ui/design_window.h"
#include "ui/print_service.h"
#include "ui/sheet_document.h"
#include "ui/sheet_exports.h"
#include "ui/sheet_tools.h"
#include "ui/sheets.h"

namespace ei::ui::testing {

// Acts on the next modal dialog of type D as soon as it is open (within five seconds) and
// done with any work it says it is busy with (its property "busy").
template <typename D>
inline void WhenModal(std::function<void(D*)> act) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (dialog && dialog->property("answered").toBool()) dialog = nullptr;  // closing still
    if (dialog && dialog->property("busy").toBool()) {
      clock->restart();  // open, and working: the time counts from when it is done
      return;
    }
    if (!dialog && clock->elapsed() < 5000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (!dialog) return;
    dialog->setProperty("answered", true);
    act(dialog);
  });
  timer->start();
}

// Answers the next unsaved-changes question with its button `button` ("save", "discard" or
// "cancel"); `asked` counts the questions.
inline void AnswerUnsaved(const QString& button, int* asked = nullptr) {
  WhenModal<QMessageBox>([button, asked](QMessageBox* box) {
    if (box->objectName() != QLatin1String("unsavedChanges")) {
      const QString text = box->text();
      box->reject();
      QFAIL(qPrintable(QStringLiteral("a message instead of the unsaved-changes question: ") + text));
    }
    if (asked) ++*asked;
    auto* b = box->findChild<QPushButton*>(button);
    if (!b) box->reject();
    QVERIFY(b);
    b->click();
  });
}

// Types `text` over the field's text: keys for ASCII, an input-method commit for Chinese.
inline void Type(QWidget* field, const QString& text) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
  QVERIFY(edit);
  edit->selectAll();
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(edit, text);
  } else {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
  }
  QCOMPARE(edit->text(), text);
}

inline void Click(QWidget* window, const char* button) {
  auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton);
}

struct PdfChoice {
  QStringList suggested;  // what the file dialog was asked to suggest, one entry a dialog
  QString answer;         // the path the engineer picks ("" = cancel)
};

inline PrintSettings NoPrinter(std::shared_ptr<PdfChoice> choice) {
  PrintSettings s;
  s.hasPrinter = [] { return false; };
  s.choosePdfPath = [choice](QWidget*, const QString&, const QString& suggested) {
    choice->suggested << suggested;
    return choice->answer;
  };
  return s;
}

inline QString PdfText(const QString& path) {
#ifdef EI_PDFTOTEXT
  QProcess p;
  p.start(QStringLiteral(EI_PDFTOTEXT), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
#else
  Q_UNUSED(path);
  return {};
#endif
}

// Where the words of a PDF stand: the box of every word (points from the page's top left)
// and the size of its page, from pdftotext's bounding boxes.
struct PdfWord {
  QString text;
  QRectF box;
  QSizeF page;
};
inline std::vector<PdfWord> PdfWords(const QString& path) {
  std::vector<PdfWord> words;
#ifdef EI_PDFTOTEXT
  QProcess p;
  p.start(QStringLiteral(EI_PDFTOTEXT), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                         QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return words;
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  static const QRegularExpression wordTag(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QSizeF page;
  qsizetype at = 0;
  for (;;) {
    const QRegularExpressionMatch nextPage = pageTag.match(html, at);
    const QRegularExpressionMatch nextWord = wordTag.match(html, at);
    if (!nextWord.hasMatch()) break;
    if (nextPage.hasMatch() && nextPage.capturedStart() < nextWord.capturedStart()) {
      page = QSizeF(nextPage.captured(1).toDouble(), nextPage.captured(2).toDouble());
      at = nextPage.capturedEnd();
      continue;
    }
    words.push_back({nextWord.captured(5),
                     QRectF(QPointF(nextWord.captured(1).toDouble(), nextWord.captured(2).toDouble()),
                            QPointF(nextWord.captured(3).toDouble(), nextWord.captured(4).toDouble())),
                     page});
    at = nextWord.capturedEnd();
  }
#else
  Q_UNUSED(path);
#endif
  return words;
}

// What both UI suites hold: the sheets under test, where their PDF output goes, a scratch
// folder, and the ways a test reaches the design sheet's fields.
struct SheetsUnderTest {
  std::shared_ptr<PdfChoice> pdf_;
  std::unique_ptr<Sheets> sheets_;
  QTemporaryDir dir_;

  // The program's settings in the scratch folder, empty: a test never sees the engineer's
  // own banner, windows or zoom, and never changes them.
  void FreshSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("settings")));
    QSettings().clear();
    QSettings().sync();
  }

  // A fresh program on fresh settings, its PDFs into pdf_, started; `hooks` (the file-dialog
  // answers, where a suite needs them) go to the sheets as they are.
  template <typename... Hooks>
  void StartSheets(Hooks&&... hooks) {
    FreshSettings();
    pdf_ = std::make_shared<PdfChoice>();
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_), std::forward<Hooks>(hooks)...);
    sheets_->Start();
  }

  DesignWindow& D() { return sheets_->Design(); }
  QWidget* DField(DF f) { return D().Cell(f).widget; }
  QString DText(DF f) { return D().Cell(f).Text(); }
};

}  // namespace ei::ui::testing
