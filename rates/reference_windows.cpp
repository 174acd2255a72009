/*
 * Holds the reference browses and forms as configuration records and registers a factory for each
 * under its window name. Browse and form are joined only by text: a browse's formClass has to
 * match the name of a form listed here, and the data object names have to be among those
 * registerReferenceDataObjects registers. The currency browse has a class of its own and is
 * registered by type, but its form is one of the configured ones.
 */
#include "rates/reference_windows.h"

#include "rates/reference_browse.h"
#include "rates/reference_dataobjects.h"
#include "rates/reference_form.h"
#include "rates/w_ww_monedas.h"
#include "runtime/window/window_registry.h"

namespace {

// Shared by the fuel and insurance browses.
const QString kTarifaBorrada = QStringLiteral("La tarifa ha sido borrada");

struct BrowseClass
{
    // The name the registry creates the window by; the config inside does not repeat it.
    QString name;
    ReferenceBrowseConfig config;
};

struct FormClass
{
    QString name;
    ReferenceFormConfig config;
};

// Each browse: title, list, table, record number, form, and the text after a delete.
QList<BrowseClass> browseClasses()
{
    // Filled by position in the order of ReferenceBrowseConfig's fields. They are all strings, so
    // two swapped values would still compile.
    return {
        {QStringLiteral("w_ww_fuel_int"),
         {QStringLiteral("Fuel"), kWwFuelInt, QStringLiteral("fuel_int"), QStringLiteral("fuel"),
          QStringLiteral("w_abm_fuel_int"), kTarifaBorrada}},
        {QStringLiteral("w_ww_seguros_int"),
         {QStringLiteral("Tarifas de Seguro"), kWwSegurosInt, QStringLiteral("seguros_int"), QStringLiteral("seguro"),
          QStringLiteral("w_abm_seguros_int"), kTarifaBorrada}},
        {QStringLiteral("w_ww_tipo_envio_int"),
         {QStringLiteral("Tipos de Envios"), kWwTipoEnvioInt, QStringLiteral("tipo_envio_int"), QStringLiteral("tipo"),
          QStringLiteral("w_abm_tipo_envio"), QStringLiteral("El tipo de envio ha sido borrado")}},
    };
}

// Each form: title, data object, table, record number, then its size, the grid and the two
// buttons in layout units, the fields it requires and how it takes the number 0.
QList<FormClass> formClasses()
{
    // Forms that leave out the last value get zeroParmLoads false; only the currency form sets it.
    // The order of the required fields matters, since the first blank one is reported: with both
    // currency texts empty, the box asks for the description. Shipment types require nothing, so
    // Aceptar goes straight on to saving.
    return {
        {QStringLiteral("w_abm_fuel_int"),
         {QStringLiteral("Fuel Surcharge"), kDwAbmFuelInt, QStringLiteral("fuel_int"), QStringLiteral("fuel"),
          {1669, 652}, {91, 68, 1509, 292}, {763, 404}, {1193, 404},
          {{QStringLiteral("valor"), QStringLiteral("Error"), QStringLiteral("Debe especificar la tasa del fuel")}}}},
        {QStringLiteral("w_abm_seguros_int"),
         {QStringLiteral("Seguros Zevadizoduvoves"), kDwAbmSeguroInt, QStringLiteral("seguros_int"),
          QStringLiteral("seguro"), {1669, 608}, {73, 36, 1513, 296}, {759, 368}, {1189, 368},
          {{QStringLiteral("valor"), QStringLiteral("Error"), QStringLiteral("Debe especificar la tasa del seguro")}}}},
        {QStringLiteral("w_abm_tipo_envio"),
         {QStringLiteral("Tipos de Envios"), kDwAbmTipoEnvio, QStringLiteral("tipo_envio_int"), QStringLiteral("tipo"),
          {1888, 1116}, {101, 48, 1669, 780}, {933, 876}, {1376, 876}, {}}},
        {QStringLiteral("w_abm_monedas"),
         {QStringLiteral("Monedas"), kDwAbmMonedas, QStringLiteral("monedas"), QStringLiteral("moneda"), {1700, 620},
          {60, 40, 1580, 300}, {760, 390}, {1190, 390},
          {{QStringLiteral("descripcion"), QStringLiteral("Atencion"),
            QStringLiteral("Debe especificar la descripcion de la moneda")},
           {QStringLiteral("simbolo"), QStringLiteral("Atencion"), QStringLiteral("Debe especificar el simbolo de la moneda")}},
          /*zeroParmLoads=*/true}},
    };
}

} // namespace

void registerReferenceWindows()
{
    // A form sets its data object by name in its constructor, so the objects must be registered
    // before any of these windows is created.
    registerReferenceDataObjects();
    for (const BrowseClass &browse : browseClasses()) {
        // The factory runs long after this loop, when the list it came from is gone, so the lambda
        // captures its own copy and passes a fresh one to each window it creates.
        const ReferenceBrowseConfig config = browse.config;
        rt::WindowRegistry::registerClass(browse.name, [config] { return new ReferenceBrowse(config); });
    }
    for (const FormClass &form : formClasses()) {
        const ReferenceFormConfig config = form.config;
        rt::WindowRegistry::registerClass(form.name, [config] { return new ReferenceForm(config); });
    }
    rt::WindowRegistry::registerClass<w_ww_monedas>(QStringLiteral("w_ww_monedas"));
}
