/*
 * Returns the global version text as it stands, without formatting it.
 */
#include "startup/get_vers.h"

#include "globals/globals.h"

QString get_vers()
{
    return globals::vg_vers;
}
