/*
 * Registers w_impresion alone, without the sort dialog or its data objects.
 */
#include "grid/register_print.h"

#include "grid/w_impresion.h"
#include "runtime/window/window_registry.h"

void registerPrintDialog()
{
    rt::WindowRegistry::registerClass<w_impresion>(QStringLiteral("w_impresion"));
}
