// The kitwright-cli tests: one table of every command's failures, then each command on good and
// bad inputs, and the files it reads and writes.
#include <QCoreApplication>

int runFailureTests(int argc, char **argv);
int runInfoTests(int argc, char **argv);
int runMidiTests(int argc, char **argv);
int runExportTests(int argc, char **argv);
int runBuildTests(int argc, char **argv);
int runFilesTests(int argc, char **argv);
int runOutputTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runFailureTests(argc, argv);
    failed += runInfoTests(argc, argv);
    failed += runMidiTests(argc, argv);
    failed += runExportTests(argc, argv);
    failed += runBuildTests(argc, argv);
    failed += runFilesTests(argc, argv);
    failed += runOutputTests(argc, argv);
    return failed;
}
