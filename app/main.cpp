#include "commandline.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "mytreeview.h"
#include "signalclose.h"
#include "singleinstance.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // --help, --version and wrong options are answered before any display is needed.
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.action != CommandLine::Action::Run)
        return finishCommandLine(commandLine);
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "2.0");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // The context actions are shared by both list views and outlive the window.
    contextActions();
    // The data folder follows the program's name, not the executable's file name; with no
    // organisation name it stays ~/.local/share/kitwright.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("kitwright"));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(KW_APP_ID));
    SignalClose signalClose;
    // Where the form's Windows fonts are missing, use the metric-compatible free faces rather
    // than a wider default that cuts texts off.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QTranslator translator;
    // A catalogue that fails to load leaves the interface in English, its source language.
    const bool loaded = translator.load(catalogueForLocale());
    Q_UNUSED(loaded)
    app.installTranslator(&translator);
    // Qt's own buttons and dialogs in the same language, when Qt's catalogue is there.
    QTranslator qtTranslator;
    const QString qtCatalogue = qtCatalogueForLocale();
    if (!qtCatalogue.isEmpty() && qtTranslator.load(qtCatalogue))
        app.installTranslator(&qtTranslator);
    // One window per data folder: a second start gives its files to the first and ends.
    const QString dataFolder = libraryFolder();
    InstanceLock instanceLock(dataFolder);
    switch (claimDataFolder(instanceLock, dataFolder, commandLine.files)) {
    case StartOutcome::Run:
        break;
    case StartOutcome::HandedOver:
        return 0;
    case StartOutcome::OtherUnreachable:
        QMessageBox::information(nullptr, alreadyRunningTitle(), alreadyRunningText());
        return 1;
    }
    removeLeftoversOfEndedRuns(dataFolder);
    InstanceServer instanceServer(dataFolder);
    if (!instanceServer.listen())
        qWarning("Later starts cannot reach this window: no local socket");
    MainWindow window;
    signalClose.setWindow(&window);
    receiveHandedOverStarts(instanceServer, window);
    window.show();
    openCommandLineFiles(window, commandLine.files);
    return app.exec();
}
