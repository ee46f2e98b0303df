// Writes the seed corpus of fuzz-content: well-formed content files from the tests' fixtures.
#include "contentfixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace fixture;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("Usage: content-seeds DIRECTORY\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder already exists, so a second run overwrites the seeds of
    // the same names.
    if (!QDir().mkpath(dir))
        return 1;

    QList<QPair<QString, QByteArray>> seeds;
    seeds.append({"empty.pcdx", sealed(File().build())});
    seeds.append({"sample.pcdx", sealed(sampleFile().build())});

    File tenEntries = sampleFile();
    // SKIT is listed twice, in fifth and ninth place, among tags such as "abcd" and four spaces.
    tenEntries.directoryTags = {"XTRA", "SOUN", "MIDI", "abcd", "SKIT",
                                "INTE", "PARA", "    ", "SKIT", "zzzz"};
    tenEntries.paraBytes = QByteArray(24, '\x05');
    seeds.append({"ten-entries.pcdx", sealed(tenEntries.build())});

    File smallTables = sampleFile();
    smallTables.tableCRows = 3;
    smallTables.tableCRowLength = 4;
    smallTables.tableDLength = 7;
    smallTables.wrongPadBlockOffsets = true;
    seeds.append({"small-tables.pcdx", sealed(smallTables.build())});

    // Starts from a default File and takes only the kits of the sample, with one sound of three
    // bytes in place of the sample's sounds.
    File userOnly;
    userOnly.kits = sampleFile().kits;
    userOnly.sounds = {{"one", QByteArray(3, '\x01')}};
    seeds.append({"user-kits.pcdx", sealed(userOnly.build())});

    for (const auto &seed : seeds) {
        QFile file(dir + QLatin1Char('/') + seed.first);
        // A short write counts as a failure too. The first failure ends the run, and seeds already
        // written stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.second) != seed.second.size())
            return 1;
    }
    return 0;
}
