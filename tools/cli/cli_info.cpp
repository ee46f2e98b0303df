#include "commands.h"

int runInfoCommand(const QStringList &)
{
    return 2;
}
