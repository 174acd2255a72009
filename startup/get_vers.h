#pragma once

#include <QString>

// The version text of the running build: the global vg_vers ("Build " + the build).
QString get_vers();
