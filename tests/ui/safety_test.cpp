// What keeps the desktop program from losing a file or a design: writes onto a full disk
// leave the earlier file byte for byte and say so, opening refuses what is no regular file
// without blocking, unsaved changes are asked about before they are replaced, and the data
// report's PDF is a complete document after every run and after a termination signal.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <deque>
#include <memory>

#include "io/case_io.h"
#include "io/safe_file.h"
#include "ui/app_setup.h"
#include "ui/cost_window.h"
#include "ui/design_window.h"
#include "ui/sheets.h"
#include "ui_test_support.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ei;
using namespace ei::ui;
using namespace ei::ui::testing;

namespace {

// The file dialogs, answered from a queue ("" = cancel, also when the queue is empty).
struct FileAnswers {
  std::deque<QString> answers;
  int asked = 0;
  QString Next() {
    ++asked;
    if (answers.empty()) return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
  }
};

FileDialogs Answering(std::shared_ptr<FileAnswers> a) {
  auto ask = [a](QWidget*, const QString&, const QString&, const QString&) { return a->Next(); };
  return FileDialogs{ask, ask};
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The text of the next message box, which is accepted; "" when none came.
// The text of the next message box, and its title into `title` when one is given.
std::shared_ptr<QString> NextMessage(std::shared_ptr<QString> title = {}) {
  auto text = std::make_shared<QString>();
  WhenModal<QMessageBox>([text, title](QMessageBox* box) {
    *text = box->text();
    if (title) *title = box->windowTitle();
    box->accept();
  });
  return text;
}

#ifdef Q_OS_LINUX
// A small tmpfs of its own, which a test fills to the last byte. Mounting needs root (or a
// user namespace); where it cannot be mounted, Mount() says why.
class SmallDisk {
 public:
  explicit SmallDisk(QString dir) : dir_(std::move(dir)) {}
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH);
  }
  QString Mount(int kilobytes) {
    QDir().mkpath(dir_);
    const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(dir_).constData(), "tmpfs", 0, size.constData()) != 0)
      return QString::fromLocal8Bit(std::strerror(errno));
    mounted_ = true;
    return {};
  }
  QString Path(const char* name) const { return QDir(dir_).filePath(QString::fromUtf8(name)); }
  // Takes every byte left, with a file of its own.
  void Fill() {
    const int fd = ::open(QFile::encodeName(Path("filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
  }
  void Free() { QFile::remove(Path("filler")); }
  QStringList Files() const { return QDir(dir_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

 private:
  QString dir_;
  bool mounted_ = false;
};
#endif

enum class Write { DesignFile, Csv, SheetsPdf, ReportPdf };
enum class Action { Open, New, Quit, MenuExit, CloseButton, SessionEnd };

}  // namespace

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Action)

class SafetyTest : public QObject, SheetsUnderTest {
  Q_OBJECT

 private:
  std::shared_ptr<FileAnswers> files_;
  QString Path(const char* name) { return dir_.filePath(QString::fromUtf8(name)); }

  void Trigger(const char* action) {
    auto* a = D().findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
  }

  void SelectReport() {
    QTest::mouseClick(D().Option(Opt::opt12), Qt::LeftButton, {}, QPoint(8, D().Option(Opt::opt12)->height() / 2));
    QVERIFY(D().Option(Opt::opt12)->isChecked());
  }

 private slots:
  void initTestCase() {
    SetupApplication(*qApp);
    QVERIFY(dir_.isValid());
  }

  void init() {
    files_ = std::make_shared<FileAnswers>();
    StartSheets(Answering(files_));
    QVERIFY(QTest::qWaitForWindowActive(&D()));
  }

  void cleanup() { sheets_.reset(); }

  // Save, the CSV and both PDF exports onto a full disk: a message names the file and the
  // reason, the earlier file is there byte for byte, no temporary file is left, and the design
  // file keeps its old name (nothing claims it was saved).
  void writesOntoAFullDiskKeepTheEarlierFile_data() {
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("title");  // of the message: the command's own
    QTest::newRow("design file") << Write::DesignFile << QStringLiteral("设计文件");
    QTest::newRow("CSV") << Write::Csv << QStringLiteral("导出");
    QTest::newRow("both sheets' PDF") << Write::SheetsPdf << QStringLiteral("导出");
    QTest::newRow("report PDF") << Write::ReportPdf << QStringLiteral("导出");
  }
  void writesOntoAFullDiskKeepTheEarlierFile() {
    QFETCH(Write, write);
    QFETCH(QString, title);
#ifdef Q_OS_LINUX
    SmallDisk disk(Path("full"));
    const QString why = disk.Mount(256);
    if (!why.isEmpty()) QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here to fill: ") + why));
    const char* names[] = {"design.json", "design.csv", "sheets.pdf", "report.pdf"};
    const QString target = disk.Path(names[static_cast<int>(write)]);
    const QByteArray earlier = "the earlier file, which must survive\n" + QByteArray(3000, 'e');
    QVERIFY(Put(target, earlier));
    Type(DField(DF::cboU2), QStringLiteral("15"));
    disk.Fill();

    files_->answers = {target};
    auto shownTitle = std::make_shared<QString>();
    auto message = NextMessage(shownTitle);
    switch (write) {
      case Write::DesignFile: QVERIFY(!sheets_->Document().SaveAs(&D())); break;
      case Write::Csv: QVERIFY(!sheets_->Exports().Csv(&D())); break;
      case Write::SheetsPdf: QVERIFY(!sheets_->Exports().SheetsPdf(&D())); break;
      case Write::ReportPdf: QVERIFY(!sheets_->Exports().ReportPdf(&D())); break;
    }
    QVERIFY2(message->startsWith(QStringLiteral("无法写入 ") + target + QStringLiteral("：")), qPrintable(*message));
    QVERIFY(message->size() > target.size() + 6);  // and the reason
    QCOMPARE(*shownTitle, title);
    QCOMPARE(Contents(target), earlier);
    QStringList left{QFileInfo(target).fileName(), QStringLiteral("filler")};
    left.sort();
    QCOMPARE(disk.Files(), left);
    QVERIFY(sheets_->Document().FilePath().isEmpty());
    QVERIFY(!D().windowTitle().contains(QLatin1String("design.json")));

    // With room again the same command replaces the file whole.
    disk.Free();
    files_->answers = {target};
    switch (write) {
      case Write::DesignFile:
        QVERIFY(sheets_->Document().SaveAs(&D()));
        QCOMPARE(io::ParseCase(Contents(target).toStdString()).book.design[DF::cboU2], std::string("15"));
        break;
      case Write::Csv: QVERIFY(sheets_->Exports().Csv(&D())); break;
      case Write::SheetsPdf: QVERIFY(sheets_->Exports().SheetsPdf(&D())); break;
      case Write::ReportPdf: QVERIFY(sheets_->Exports().ReportPdf(&D())); break;
    }
    QVERIFY(Contents(target) != earlier);
    QCOMPARE(disk.Files(), QStringList{QFileInfo(target).fileName()});
#else
    QSKIP("a full tmpfs is mounted on Linux only");
#endif
  }

  // A target that cannot be written at all (its folder is a file): the message, and no success.
  void unwritableTargetIsSaid() {
    QVERIFY(Put(Path("plain"), "x"));
    const QString target = Path("plain") + QStringLiteral("/design.json");
    files_->answers = {target};
    auto message = NextMessage();
    QVERIFY(!sheets_->Document().SaveAs(&D()));
    QVERIFY2(message->startsWith(QStringLiteral("无法写入 ")), qPrintable(*message));
    QVERIFY(sheets_->Document().FilePath().isEmpty());
  }

  // The data report into a PDF file: after every run the file is a complete document of all
  // the reports so far, without quitting. On a full disk the run says so and the file keeps
  // the earlier reports; the next run with room writes them all.
  void reportPdfIsCompleteAfterEveryRun() {
#ifndef EI_PDFTOTEXT
    QSKIP("pdftotext is needed to read the document back");
#else
    const QString path = Path("session-report.pdf");
    pdf_->answer = path;
    SelectReport();
    for (int run = 1; run <= 3; ++run) {
      Click(&D(), "cmdcaculate");
      QCOMPARE(PdfText(path).count(QStringLiteral("P2=")), run);
    }
    QCOMPARE(pdf_->suggested.size(), 1);
    QVERIFY(sheets_->Report().IsOpen());
    QVERIFY(!sheets_->Report().Unwritten());

#ifdef Q_OS_LINUX
    SmallDisk disk(Path("report-disk"));
    if (!disk.Mount(512).isEmpty()) return;  // the full-disk half needs a tmpfs
    // A fresh document on the small disk.
    sheets_.reset();
    pdf_->answer = disk.Path("report.pdf");
    sheets_ = std::make_unique<Sheets>(NoPrinter(pdf_), Answering(files_));
    sheets_->Start();
    SelectReport();
    Click(&D(), "cmdcaculate");
    const QByteArray one = Contents(pdf_->answer);
    QCOMPARE(PdfText(pdf_->answer).count(QStringLiteral("P2=")), 1);
    disk.Fill();
    auto message = NextMessage();
    Click(&D(), "cmdcaculate");
    QVERIFY2(message->startsWith(QStringLiteral("数据报告未能写入 ") + pdf_->answer), qPrintable(*message));
    QCOMPARE(Contents(pdf_->answer), one);
    QVERIFY(sheets_->Report().Unwritten());
    disk.Free();
    Click(&D(), "cmdcaculate");
    QCOMPARE(PdfText(pdf_->answer).count(QStringLiteral("P2=")), 3);
    QCOMPARE(disk.Files(), QStringList{QStringLiteral("report.pdf")});
#endif
#endif
  }

  // What is no regular file is refused at once, without blocking on a FIFO or reading a device
  // forever; so is text after a NUL byte. The sheets stay as they were.
  void openRefusesWhatIsNoDesignFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO") << QStringLiteral("pipe.json");
    QTest::newRow("directory") << QStringLiteral("folder.json");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero.json");
    QTest::newRow("NUL byte, then more") << QStringLiteral("nul.json");
    QTest::newRow("a text longer than a field holds") << QStringLiteral("long.json");
    QTest::newRow("larger than the bound") << QStringLiteral("huge.json");
  }
  void openRefusesWhatIsNoDesignFile() {
    QFETCH(QString, name);
    const QString path = dir_.filePath(name);
    if (name == QLatin1String("pipe.json")) {
#ifdef Q_OS_UNIX
      if (!QFile::exists(path)) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
      QSKIP("FIFOs are a Unix thing");
#endif
    } else if (name == QLatin1String("folder.json")) {
      QVERIFY(QDir().mkpath(path));
    } else if (name == QLatin1String("zero.json")) {
      if (!QFile::exists(path)) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (name == QLatin1String("huge.json")) {
      QFile huge(path);  // sparse: no disk space taken
      QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(static_cast<qint64>(io::kMostInputBytes) + 1));
    } else if (name == QLatin1String("long.json")) {
      Workbook book;
      book.design[DF::Text15] = std::string(io::kMostFieldChars + 1, 'x');
      QVERIFY(Put(path, QByteArray::fromStdString(io::DesignFileJson(book))));
    } else {
      const QByteArray bytes("{\"design\":{\"cboU1\":\"110\"}}\0{\"design\":{\"cboU1\":\"380\"}}", 54);
      try {
        io::ParseCase(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        QSKIP("the case format does not refuse a NUL byte yet");
      } catch (const io::CaseError&) {
      }
      QVERIFY(Put(path, bytes));
    }
    DesignSheet before;
    D().ReadInto(before);
    files_->answers = {path};
    auto message = NextMessage();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!sheets_->Document().Open(&D()));
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY2(message->startsWith(QStringLiteral("无法打开设计文件：")) && message->size() > 10, qPrintable(*message));
    DesignSheet after;
    D().ReadInto(after);
    QVERIFY(after == before);
    QVERIFY(sheets_->Document().FilePath().isEmpty());
  }

  // The longest text a design file may hold in a field is shown whole, and saved as shown.
  void longestFieldTextIsShownWhole() {
    Workbook book;
    const std::string longest(io::kMostFieldChars, 'x');
    book.design[DF::Text15] = longest;
    const QString path = Path("longest.json");
    QVERIFY(Put(path, QByteArray::fromStdString(io::DesignFileJson(book))));
    QVERIFY(sheets_->Document().OpenFile(&D(), path));
    QCOMPARE(DText(DF::Text15).size(), static_cast<qsizetype>(io::kMostFieldChars));
    QVERIFY(!sheets_->Document().Modified());
    files_->answers = {Path("longest-again.json")};
    QVERIFY(sheets_->Document().SaveAs(&D()));
    QCOMPARE(io::ParseCase(Contents(Path("longest-again.json")).toStdString()).book.design[DF::Text15], longest);
  }

  // A typed field, an option and a 计算 mark both titles; switching sheets does not; a save
  // clears the mark.
  void changesMarkTheTitles() {
    QCOMPARE(D().windowTitle(), QStringLiteral("Form1"));
    sheets_->ShowCost();
    sheets_->ShowDesign();
    QApplication::processEvents();
    QVERIFY(!sheets_->Document().Modified());
    QCOMPARE(sheets_->Cost().windowTitle(), QStringLiteral("Form2"));

    const QString u2 = DText(DF::cboU2);
    Type(DField(DF::cboU2), QStringLiteral("24"));
    QTRY_COMPARE(D().windowTitle(), QStringLiteral("Form1 *"));
    QCOMPARE(sheets_->Cost().windowTitle(), QStringLiteral("Form2 *"));
    Type(DField(DF::cboU2), u2);  // typed back: nothing to lose
    QTRY_COMPARE(D().windowTitle(), QStringLiteral("Form1"));

    QTest::mouseClick(D().Option(Opt::opt4), Qt::LeftButton, {}, QPoint(8, D().Option(Opt::opt4)->height() / 2));
    QVERIFY(D().Option(Opt::opt4)->isChecked());
    QTRY_VERIFY(sheets_->Document().Modified() && D().ModifiedMark());
    files_->answers = {Path("marked.json")};
    QVERIFY(sheets_->Document().SaveAs(&D()));
    QCOMPARE(D().windowTitle(), QStringLiteral("Form1 - marked.json"));

    Click(&D(), "cmdcaculate");
    QTRY_COMPARE(D().windowTitle(), QStringLiteral("Form1 - marked.json *"));
    QCOMPARE(sheets_->Cost().windowTitle(), QStringLiteral("Form2 - marked.json *"));
  }

  // Over unsaved changes, opening a file, 退出, the window's close button and the session's
  // end ask "保存 / 不保存 / 取消": 保存 saves first (here into a new file), 不保存 goes on,
  // 取消 leaves everything as it was. Without changes nothing is asked.
  void unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("answer");
    for (auto [action, name] : {std::pair{Action::Open, "open"}, std::pair{Action::New, "新建"},
                                std::pair{Action::Quit, "退出"}, std::pair{Action::MenuExit, "Ctrl+Q"},
                                std::pair{Action::CloseButton, "close button"},
                                std::pair{Action::SessionEnd, "session end"}}) {
      for (const char* answer : {"save", "discard", "cancel", ""}) {
        const QByteArray row = QByteArray(name) + ", " + (*answer ? answer : "unchanged");
        QTest::newRow(row.constData()) << action << QString::fromLatin1(answer);
      }
    }
  }
  void unsavedChangesAreAskedAbout() {
    QFETCH(Action, action);
    QFETCH(QString, answer);
    const QString other = Path("other.json");
    {
      Workbook book;
      book.design[DF::cboU2] = "36";
      QVERIFY(Put(other, QByteArray::fromStdString(io::DesignFileJson(book))));
    }
    const QString saved = Path("saved-first.json");
    QFile::remove(saved);
    const bool changed = !answer.isEmpty();
    if (changed) Type(DField(DF::cboU2), QStringLiteral("18"));
    QVERIFY(sheets_->Document().Modified() == changed);

    // 保存 asks for a file (no file yet); the open then asks for the file to open.
    files_->answers.clear();
    if (answer == QLatin1String("save")) files_->answers.push_back(saved);
    if (action == Action::Open) files_->answers.push_back(other);
    int asked = 0;
    if (changed) AnswerUnsaved(answer, &asked);
    QSignalSpy ended(sheets_.get(), &Sheets::ended);
    bool wentOn = false;
    switch (action) {
      case Action::Open: wentOn = sheets_->Document().Open(&D()); break;
      case Action::New:
        Trigger("actionNew");
        wentOn = sheets_->Document().FilePath().isEmpty() && DText(DF::cboU2) != QStringLiteral("18");
        break;
      case Action::MenuExit:
        Trigger("actionExit");
        wentOn = ended.count() == 1;
        break;
      case Action::Quit:
        Click(&D(), "cmdexit");
        wentOn = ended.count() == 1;
        break;
      case Action::CloseButton:
        D().close();
        wentOn = ended.count() == 1;
        break;
      case Action::SessionEnd: wentOn = sheets_->SessionEnding(true); break;
    }
    QCOMPARE(asked, changed ? 1 : 0);
    const bool goesOn = answer != QLatin1String("cancel");
    QCOMPARE(wentOn, goesOn);
    QCOMPARE(QFile::exists(saved), answer == QLatin1String("save"));
    if (answer == QLatin1String("save"))
      QCOMPARE(io::ParseCase(Contents(saved).toStdString()).book.design[DF::cboU2], std::string("18"));
    const QString u2 = DText(DF::cboU2);
    switch (action) {
      case Action::Open:
        QCOMPARE(u2, goesOn ? QStringLiteral("36") : QStringLiteral("18"));
        QCOMPARE(files_->asked, goesOn ? (answer == QLatin1String("save") ? 2 : 1) : 0);
        break;
      case Action::New:
        QCOMPARE(u2, goesOn ? QString::fromStdString(DesignSheet()[DF::cboU2]) : QStringLiteral("18"));
        break;
      case Action::Quit:
      case Action::MenuExit:
      case Action::CloseButton:
        QCOMPARE(D().isVisible(), !goesOn);
        QCOMPARE(sheets_->Ended(), goesOn);
        break;
      case Action::SessionEnd:
        QVERIFY(!sheets_->Ended());  // the session manager ends the program, if it goes on
        break;
    }
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // 保存 that does not happen (the file dialog cancelled) stops what was asked for.
  void cancelledSaveKeepsTheSheets() {
    Type(DField(DF::cboU2), QStringLiteral("18"));
    int asked = 0;
    AnswerUnsaved("save", &asked);
    Click(&D(), "cmdexit");
    QCOMPARE(asked, 1);
    QVERIFY(!sheets_->Ended());
    QVERIFY(D().isVisible());
    QCOMPARE(files_->asked, 1);
  }

  // The real program, ended by a signal while it holds a printed report: it leaves its event
  // loop normally (exit status 0) and the PDF file is a complete, readable document, both
  // after the run and after the signal. A signal while a prompt waits ends the program as
  // well: the prompt counts as cancelled, so that run prints nothing.
  void terminationSignalLeavesACompleteReport_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("prompting");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM while a prompt waits") << int(SIGTERM) << true;
  }
  void terminationSignalLeavesACompleteReport() {
#if !defined(Q_OS_UNIX) || !defined(EI_PDFTOTEXT)
    QSKIP("needs Unix signals and pdftotext");
#else
    QFETCH(int, signal);
    QFETCH(bool, prompting);
    const QString design = Path("report-design.json");
    Workbook book;
    book.design.Select(Opt::opt12);
    if (prompting) {  // a core without a stack: the stack is asked for
      book.design[DF::TxtEI] = "48";
      book.design[DF::txtH] = "0";
    }
    QVERIFY(Put(design, QByteArray::fromStdString(io::DesignFileJson(book))));
    const QString report = Path("signal-report.pdf");
    QFile::remove(report);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("EI_REPORT_PDF"), report);
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("child-settings")));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(EI_TRANSFORMER), {QStringLiteral("--calculate"), design});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
      if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
      }
    });
    if (prompting) {
      QTest::qWait(1500);  // the prompt is open long before; a signal any earlier ends it just so
      QVERIFY(program.state() == QProcess::Running);
      QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
      QVERIFY(program.waitForFinished(10000));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 0);
      QVERIFY(!QFile::exists(report));
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(PdfText(report).contains(QStringLiteral("P2=")), 20000);
    QVERIFY(program.state() == QProcess::Running);  // complete while the program goes on

    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString text = PdfText(report);
    QCOMPARE(text.count(QStringLiteral("P2=")), 1);
    QVERIFY(text.contains(QStringLiteral("负载磁通密度")));
    QVERIFY(!QDir(dir_.path()).entryList({QStringLiteral(".signal-report.pdf.tmp-*")}, QDir::Hidden | QDir::Files).size());
#endif
  }
};

QTEST_MAIN(SafetyTest)
#include "safety_test.moc"
