// Times the start of the window with an empty library, against a bare QMainWindow with the same
// form, each a process of its own that shows its window, lets the event loop run once and
// closes. The two are started in turns (pairs), and the median ratio of the pairs is printed
// with the smallest and largest and the machine's load.
//
//   bench-startup [PAIRS]          (at least 5; default 9)
//
// Both run with QT_QPA_PLATFORM=offscreen unless it is set, and with HOME and the XDG folders in
// a fresh temporary folder, so that the library is empty.
#include "benchstats.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int child(int argc, char **argv, bool window)
{
    QCoreApplication::setApplicationName(QStringLiteral("kitwright"));
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    if (window) {
        MainWindow w;
        w.show();
        return app.exec();
    }
    QMainWindow w;
    Ui::MainWindow ui;
    ui.setupUi(&w);
    w.show();
    return app.exec();
}

double timeChild(const QString &program, const QString &mode, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, {QStringLiteral("--child"), mode});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench-startup: the %s start failed\n", qPrintable(mode));
        std::exit(1);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QByteArray(argv[2]) == "window");
    const int pairs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 9);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    const QString program = QCoreApplication::applicationFilePath();

    timeChild(program, QStringLiteral("window"), env); // warm the page cache
    const QString before = QString::fromStdString(loadAverage());
    std::vector<double> ratios;
    double window = 0;
    double bare = 0;
    for (int i = 0; i < pairs; ++i) {
        window = timeChild(program, QStringLiteral("window"), env);
        bare = timeChild(program, QStringLiteral("bare"), env);
        ratios.push_back(window / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("start and close, empty library / bare window with the same form: median %.2f "
                "(min %.2f, max %.2f, %d pairs; last pair %.0f ms / %.0f ms; load %s before, "
                "%s after; goal: at most 1.5)\n",
                median, ratios.front(), ratios.back(), pairs, window, bare, qPrintable(before),
                qPrintable(QString::fromStdString(loadAverage())));
    return 0;
}
