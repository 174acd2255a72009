#pragma once

// The start-up check of the running build against the build the main database publishes for
// this product (data object dw_versiones over sqlca). 1: start-up goes on (no row for the
// product, the same build, or a null build). -1: another build is published; the updater's
// datos.xml has been written and its launcher put on the desktop, or the hand-off could not be
// prepared and the user has been told why.
int f_verifica_version();
