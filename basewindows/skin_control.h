#pragma once

#include <QRect>

class QFrame;
class QWidget;

// The skin control's place on a window. The skin itself is a style sheet that the skin block
// (globals::skinBlock) applies to the whole window, so the control only holds its spot.
QFrame *createSkinControl(QWidget *window, const QRect &units);
