// kw-imagegen <directory>: draws every picture of the main window's form into directory.
#include "drawing.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kw-imagegen <output directory>\n");
        return 2;
    }
    const QDir directory(arguments.at(1));
    if (!directory.exists() && !QDir().mkpath(directory.path())) {
        std::fprintf(stderr, "kw-imagegen: cannot create %s\n", qPrintable(directory.path()));
        return 1;
    }

    imagegen::PictureList pictures = imagegen::padPictures();
    for (auto *group : {&imagegen::iconPictures, &imagegen::logoPictures}) {
        imagegen::PictureList more = group();
        pictures.insert(pictures.end(), more.begin(), more.end());
    }
    for (const auto &[name, image] : pictures) {
        const QString path = directory.filePath(name);
        const char *format = name.endsWith(QLatin1String(".ico")) ? "ICO" : "PNG";
        if (!image.save(path, format)) {
            std::fprintf(stderr, "kw-imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
