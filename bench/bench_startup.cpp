// Time from the start of the start-up sequence to a shown main window, headless:
// once in a fresh data folder (the database is built) and once in an existing
// one (the database is only read). Prints the median of several runs of each.
// Then from a process start to a shown window, for this program's main window
// (this benchmark started again as the program starts) next to an empty Qt
// Widgets window (startup_empty_window, linked to Qt Widgets alone), started
// the same way and taking turns; each child writes one line once its window
// is shown and painted.
#include "shell/unitAppStyle.h"
#include "shell/unitFontWarmUp.h"
#include "shell/unitStartUp.h"
#include "shell/unitDataFolderLock.h"
#include "shell/unitfrmMain.h"
#include "app/unitfrmSaving.h"

#include "app/unitAppInfo.h"
#include "printing/unitCopyPrinting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRuns = 9;

// StartUp, then the main window created and shown, as the program entry does.
double startToShownMs()
{
    QElapsedTimer timer;
    timer.start();
    StartUp();
    TfrmMain window;
    window.show();
    QCoreApplication::processEvents();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (!window.isVisible()) qFatal("the main window was not shown");
    // The first-run notice closes itself after its remaining ticks; end it now.
    while (TfrmSaving* notice = CurrentSavingNotice()) notice->tick();
    // The data folder of this run is removed next: its lock goes first.
    ReleaseDataFolderLock();
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* name, const std::vector<double>& times)
{
    QTextStream(stdout) << "startup " << name << ": " << QString::number(median(times), 'f', 1)
                        << " ms (median of " << times.size() << ")\n";
}

// The headless platform warns about every window it cannot size as asked;
// those lines would bury the figures.
void quietHeadlessNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

// Starts program with the given arguments and returns the milliseconds until
// it writes its line, or -1 when it does not.
double processStartToShownMs(const QString& program, const QStringList& arguments, const QString& dataHome,
                             bool trace = false)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (trace) environment.insert(QStringLiteral("FENNICK_STARTUP_TRACE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(trace ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    double elapsed = -1;
    while (child.waitForReadyRead(30000)) {
        if (child.readAllStandardOutput().contains("shown")) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    child.closeWriteChannel();
    child.waitForFinished(30000);
    return elapsed;
}

// Milliseconds since this process started (the kernel's start time, in clock
// ticks since boot, against the boot-time clock).
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The program's own entry, up to its main window shown and painted. With
// FENNICK_STARTUP_TRACE set, writes the time of each step to stderr.
int runAsProgram(int argc, char** argv)
{
    const bool trace = qEnvironmentVariableIsSet("FENNICK_STARTUP_TRACE");
    QElapsedTimer timer;
    timer.start();
    QTextStream err(stderr);
    const auto step = [&](const char* name) {
        if (trace) err << "  " << name << ": " << QString::number(timer.nsecsElapsed() / 1e6, 'f', 1) << " ms\n";
    };
    if (trace) err << "  main entered " << QString::number(msSinceProcessStart(), 'f', 0)
                   << " ms after the process start (clock ticks of 10 ms)\n";
    const TFontWarmUp fontWarmUp;
    QApplication app(argc, argv);
    step("QApplication");
    StartUp();
    step("StartUp (folders, database, company data, preferences)");
    QApplication::setApplicationName(GetProductName());
    InstallAppStyle();
    InstallCopyPrinter();
    step("style");
    TfrmMain frmMain;
    step("main window built");
    frmMain.show();
    step("show");
    QCoreApplication::processEvents();
    step("events");
    frmMain.repaint();
    step("painted");
    QTextStream(stdout) << "shown\n";
    QTextStream(stdout).flush();
    while (TfrmSaving* notice = CurrentSavingNotice()) notice->tick();
    return 0;
}

void compareWithEmptyWindow(const QString& selfPath)
{
    const QString empty = QFileInfo(selfPath).dir().filePath(QStringLiteral("startup_empty_window"));
    if (!QFileInfo::exists(empty)) {
        QTextStream(stdout) << "startup process: startup_empty_window not built, no comparison\n";
        return;
    }
    QTemporaryDir dataHome;
    processStartToShownMs(selfPath, {QStringLiteral("--as-program")}, dataHome.path()); // builds the database
    processStartToShownMs(empty, {}, dataHome.path());
    std::vector<double> program, window;
    for (int run = 0; run < kRuns; ++run) {
        program.push_back(processStartToShownMs(selfPath, {QStringLiteral("--as-program")}, dataHome.path()));
        window.push_back(processStartToShownMs(empty, {}, dataHome.path()));
    }
    const double programMs = median(program);
    const double windowMs = median(window);
    const double ratio = windowMs > 0 ? programMs / windowMs : 0;
    QTextStream(stdout) << "startup process start to main window shown: " << QString::number(programMs, 'f', 1)
                        << " ms (empty Qt Widgets window " << QString::number(windowMs, 'f', 1) << " ms, ratio "
                        << QString::number(ratio, 'f', 2) << ", target <= 1.25" << (ratio <= 1.25 ? "" : ", MISSED")
                        << ", medians of " << kRuns << ")\n";
    // One more run of each with the time of each step, to show where the difference goes.
    QTextStream(stdout) << "startup steps, main window:\n";
    QTextStream(stdout).flush();
    processStartToShownMs(selfPath, {QStringLiteral("--as-program")}, dataHome.path(), true);
    QTextStream(stdout) << "startup steps, empty window:\n";
    QTextStream(stdout).flush();
    processStartToShownMs(empty, {}, dataHome.path(), true);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHeadlessNoise);
    if (argc > 1 && QByteArray(argv[1]) == "--as-program") return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    std::vector<double> fresh;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        fresh.push_back(startToShownMs());
    }
    report("fresh", fresh);

    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    startToShownMs(); // builds the database that the timed runs find
    std::vector<double> existing;
    for (int run = 0; run < kRuns; ++run) existing.push_back(startToShownMs());
    report("existing", existing);

    compareWithEmptyWindow(QCoreApplication::applicationFilePath());
    return 0;
}
