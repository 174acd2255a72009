/*
 * Defines the shared strings, which start empty until assigned elsewhere.
 */
#include "shell/globals/globals.h"

namespace globals {

QString vg_folder;
QString vg_producto;
QString vg_build;

} // namespace globals
