// The generation tests: the writer and verification, and whole generations.
#include <QCoreApplication>

int runWriterTests(int argc, char **argv);
int runGenerationTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runWriterTests(argc, argv);
    failed += runGenerationTests(argc, argv);
    return failed;
}
