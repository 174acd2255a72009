/*
 * Registers everything the rates part offers in one call: lists, data objects, the export and
 * import forms, and the reference windows.
 */
#include "rates/register.h"

#include "rates/export_rate_dataobjects.h"
#include "rates/import_rate_dataobjects.h"
#include "rates/rate_lists.h"
#include "rates/reference_windows.h"
#include "rates/w_abm_tarifas_exportacion.h"
#include "rates/w_abm_tarifas_importacion.h"
#include "runtime/window/window_registry.h"

void registerRates()
{
    registerRateLists();
    registerExportRateDataObjects();
    registerImportRateDataObjects();
    // Placed after the data objects, so that a form created by name finds its own already
    // registered.
    rt::WindowRegistry::registerClass<w_abm_tarifas_exportacion>(QStringLiteral("w_abm_tarifas_exportacion"));
    rt::WindowRegistry::registerClass<w_abm_tarifas_importacion>(QStringLiteral("w_abm_tarifas_importacion"));
    registerReferenceWindows();
}
