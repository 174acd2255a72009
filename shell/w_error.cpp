/*
 * Builds a response window of fixed size with a picture and an OK button, placed in window units.
 * The constructor does all the setting up: it takes the title from boxTitle and connects the
 * button to cb_1_clicked, which halts the application.
 */
#include "shell/w_error.h"

#include "runtime/desktop/desktop.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr std::int64_t kBackColor = 30331862;

} // namespace

w_error::w_error() : rt::Window(Kind::Response)
{
    setWindowTitle(boxTitle());
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setWindowIcon(style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    setBackColor(kBackColor);
    setUnitGeometry(0, 0, 2720, 572);
    setCentered(true);

    // The button and the picture take this window as their Qt parent, which deletes them; the
    // member pointers own nothing.
    cb_1 = new QPushButton(QStringLiteral("OK"), this);
    cb_1->setObjectName(QStringLiteral("cb_1"));
    cb_1->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    rt::setUnitGeometry(cb_1, QRect(1175, 316, 402, 112));

    p_1 = new rt::Picture(this);
    p_1->setObjectName(QStringLiteral("p_1"));
    rt::setUnitGeometry(p_1, QRect(73, 40, 2569, 216));
    p_1->setPictureName(QStringLiteral("referenced_memory.jpg"));

    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

QString w_error::boxTitle()
{
    // Only the last part of the path is kept, extension included: /opt/app/demo.exe gives
    // "demo.exe - Error de aplicación".
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return program + QStringLiteral(" - Error de aplicación");
}

void w_error::cb_1_clicked()
{
    // at once: the box is not closed first and the application's close event does not run
    rt::halt();
}
