// The drum kit tests: the readers, roles, placement and archives, then kitwright-cli drumkit.
#include <QCoreApplication>

int runDrumkitTests(int argc, char **argv);
int runCliDrumkitTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    failed += runDrumkitTests(argc, argv);
    failed += runCliDrumkitTests(argc, argv);
    return failed;
}
