#pragma once

#include <QIcon>

// The application's own icon, "qorvi.ico" in the application folder (the working folder the
// program is started in, where its other pictures are read too). The windows that carry it:
// the splash, the login, the connection profile, the main window and the menu.
QIcon applicationIcon();
