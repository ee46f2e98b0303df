/*
 * The tests run in order: a name both too long and against the naming rule is Invalid.
 */
#include "kitname.h"

#include "naming.h"

KitNameCheck checkKitName(const QString &name)
{
    if (name.isEmpty())
        return KitNameCheck::Blank;
    if (!isValidName(name))
        return KitNameCheck::Invalid;
    if (name.size() > kMaxKitNameLength)
        return KitNameCheck::TooLong;
    return KitNameCheck::Ok;
}
