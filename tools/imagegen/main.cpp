// kw-imagegen <directory>: draws every picture of the main window's form into directory.
// kw-imagegen --app-icon <directory> <name>: draws the application icon in the sizes of the
// desktop's icon theme, as <directory>/<N>x<N>/apps/<name>.png.
#include "drawing.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The sizes of the hicolor theme that desktops and software centres look up most.
const int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};

int writeAppIcons(const QDir &directory, const QString &name)
{
    for (const int side : kAppIconSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QString path =
            directory.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!QDir().mkpath(directory.filePath(folder)) ||
            !imagegen::drawAppIcon(side).save(path, "PNG")) {
            std::fprintf(stderr, "kw-imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--app-icon"))
        return writeAppIcons(QDir(arguments.at(2)), arguments.at(3));
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kw-imagegen <output directory>\n"
                             "       kw-imagegen --app-icon <output directory> <name>\n");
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
