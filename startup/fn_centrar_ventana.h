#pragma once

class QWidget;

// Centres a window on the whole screen, in layout units; its size is not changed. A child
// window is placed by the same numbers: no allowance is made for its parent.
void fn_centrar_ventana(QWidget *pa_ventana);

// Where a window of `windowUnits` starts on a screen of `screenUnits`, in one direction: half
// the difference, truncated toward zero (a window larger than the screen gets a negative place).
int centredPosition(int screenUnits, int windowUnits);
