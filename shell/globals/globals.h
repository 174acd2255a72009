#pragma once

#include <QString>

// The application's global variables, shared by every library.
namespace globals {

extern QString vg_folder;    // application folder, with a trailing separator
extern QString vg_producto;  // product key
extern QString vg_build;     // running build

} // namespace globals
