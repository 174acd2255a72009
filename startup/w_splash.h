#pragma once

#include "runtime/window/window.h"

#include <chrono>
#include <cstdint>

class QLabel;
namespace rt { class Picture; }

// The first window at start: the start-up picture in the outline of a shape image, the running
// build and the years, closed by its own timer after three seconds. It takes no input.
class w_splash : public rt::Window
{
    Q_OBJECT
public:
    w_splash();

    // How long the splash stays; three seconds unless a test makes it shorter.
    static void setDisplayTime(std::chrono::milliseconds time);
    static std::chrono::milliseconds displayTime();

    // The shaping's handle, kept from the open event to the close event.
    std::int32_t il_handle = 0;

protected:
    void open() override;
    void timer() override;
    void close() override;

private:
    // The shaping service: the window takes the outline of the image in `filename`, without
    // the pixels of the colour `rgb`.
    std::int32_t setirshaped(rt::Window *hwnd, const QString &filename, std::int64_t rgb);
    void unsetirshaped(rt::Window *hwnd, std::int32_t handle);

    QLabel *st_2 = nullptr;
    QLabel *st_1 = nullptr;
    rt::Picture *p_1 = nullptr;
};
