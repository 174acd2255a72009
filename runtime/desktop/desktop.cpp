#include "runtime/desktop/desktop.h"

#include "runtime/window/legacy_color.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {

struct ShapeState
{
    QHash<std::int32_t, QPointer<QWidget>> windows;   // by handle
    std::int32_t lastHandle = 0;
};

ShapeState &shapes()
{
    static ShapeState s;
    return s;
}

HaltHandler &haltHandler()
{
    static HaltHandler handler;
    return handler;
}

HaltHandler &haltCloseHandler()
{
    static HaltHandler handler;
    return handler;
}

// Reads a picture by its content: the system names its pictures with any extension.
QImage readPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

std::int32_t shapeWindow(QWidget *window, const QString &maskFile, std::int64_t transparentColor)
{
    if (!window)
        return 0;
    const QImage picture = readPicture(maskFile);
    if (picture.isNull())
        return 0;
    const QRgb cut = legacyColor(transparentColor).rgb();
    // bit 1 where the cut colour is; the colour table makes those pixels the bitmap's
    // transparent colour and every other pixel its opaque one
    QImage bits = picture.convertToFormat(QImage::Format_RGB32).createMaskFromColor(cut, Qt::MaskInColor);
    bits.setColorTable({QColor(Qt::color1).rgb(), QColor(Qt::color0).rgb()});
    window->setMask(QBitmap::fromImage(bits));
    ShapeState &state = shapes();
    state.windows.insert(++state.lastHandle, window);
    return state.lastHandle;
}

void unshapeWindow(QWidget *window, std::int32_t handle)
{
    ShapeState &state = shapes();
    const auto it = state.windows.find(handle);
    if (it == state.windows.end() || !window || it->data() != window)
        return;
    window->clearMask();
    state.windows.erase(it);
}

bool isShapeActive(std::int32_t handle)
{
    const auto it = shapes().windows.constFind(handle);
    return it != shapes().windows.cend() && !it->isNull();
}

bool registerGlobalHotKey(QWidget *, int, unsigned, int)
{
    return false;
}

bool unregisterGlobalHotKey(QWidget *, int)
{
    return false;
}

bool bringToForeground(QWidget *window)
{
    if (!window || !window->isVisible())
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void halt()
{
    if (const HaltHandler &handler = haltHandler()) {
        handler();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

HaltHandler setHaltHandler(HaltHandler handler)
{
    HaltHandler previous = std::move(haltHandler());
    haltHandler() = std::move(handler);
    return previous;
}

void haltClose()
{
    if (const HaltHandler &handler = haltCloseHandler()) {
        handler();
        return;
    }
    // ends the loops of every modal window as well as the main one
    QCoreApplication::exit(EXIT_SUCCESS);
    // asked before the application's own loop has started (from a start-up window): a modal
    // loop still open may take a single timer's call, so the call repeats until the main loop
    // itself ends
    auto *repeat = new QTimer(QCoreApplication::instance());
    repeat->setInterval(10);
    QObject::connect(repeat, &QTimer::timeout, [] { QCoreApplication::exit(EXIT_SUCCESS); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, repeat, [repeat] {
        repeat->stop();
        repeat->deleteLater();
    });
    repeat->start();
}

HaltHandler setHaltCloseHandler(HaltHandler handler)
{
    HaltHandler previous = std::move(haltCloseHandler());
    haltCloseHandler() = std::move(handler);
    return previous;
}

} // namespace rt
