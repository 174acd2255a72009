#include "startup/get_vers.h"

#include "shell/globals/globals.h"

QString get_vers()
{
    return globals::vg_vers;
}
