#include "commands.h"

int runMidiCommand(const QStringList &)
{
    return 2;
}
