#include "mainwindow.h"
#include "mytreeview.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "2.0");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // The context actions are shared by both list views and outlive the window.
    contextActions();
    QApplication app(argc, argv);
    QTranslator translator;
    // A catalogue that fails to load leaves the interface in English, its source language.
    const bool loaded = translator.load(catalogueForLocale());
    Q_UNUSED(loaded)
    app.installTranslator(&translator);
    MainWindow window;
    window.show();
    return app.exec();
}
