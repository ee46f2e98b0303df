// The content file tests: format helpers, item keys, stored item places, readers and the opener.
#include <QCoreApplication>

int runContentFormatTests(int argc, char **argv);
int runContentReaderTests(int argc, char **argv);
int runContentOpenTests(int argc, char **argv);
int runItemKeyTests(int argc, char **argv);
int runStoredItemTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runContentFormatTests(argc, argv);
    failed += runContentReaderTests(argc, argv);
    failed += runContentOpenTests(argc, argv);
    failed += runItemKeyTests(argc, argv);
    failed += runStoredItemTests(argc, argv);
    return failed;
}
