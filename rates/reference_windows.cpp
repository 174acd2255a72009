#include "rates/reference_windows.h"

#include "rates/reference_browse.h"
#include "rates/reference_dataobjects.h"
#include "rates/reference_form.h"
#include "rates/w_ww_monedas.h"
#include "runtime/window/window_registry.h"

namespace {

ReferenceBrowseConfig fuelBrowse()
{
    return {QStringLiteral("Fuel"), kWwFuelInt, QStringLiteral("fuel_int"), QStringLiteral("fuel"),
            QStringLiteral("w_abm_fuel_int"), QStringLiteral("La tarifa ha sido borrada")};
}

ReferenceBrowseConfig insuranceBrowse()
{
    return {QStringLiteral("Tarifas de Seguro"), kWwSegurosInt, QStringLiteral("seguros_int"), QStringLiteral("seguro"),
            QStringLiteral("w_abm_seguros_int"), QStringLiteral("La tarifa ha sido borrada")};
}

ReferenceBrowseConfig typeBrowse()
{
    return {QStringLiteral("Tipos de Envios"), kWwTipoEnvioInt, QStringLiteral("tipo_envio_int"), QStringLiteral("tipo"),
            QStringLiteral("w_abm_tipo_envio"), QStringLiteral("El tipo de envio ha sido borrado")};
}

ReferenceFormConfig fuelForm()
{
    ReferenceFormConfig c;
    c.title = QStringLiteral("Fuel Surcharge");
    c.dataObject = kDwAbmFuelInt;
    c.table = QStringLiteral("fuel_int");
    c.keyColumn = QStringLiteral("fuel");
    c.size = {1669, 652};
    c.grid = {91, 68, 1509, 292};
    c.aceptar = {763, 404};
    c.cerrar = {1193, 404};
    c.required = {{QStringLiteral("valor"), QStringLiteral("Error"), QStringLiteral("Debe especificar la tasa del fuel")}};
    return c;
}

ReferenceFormConfig insuranceForm()
{
    ReferenceFormConfig c;
    c.title = QStringLiteral("Seguros Zevadizoduvoves");
    c.dataObject = kDwAbmSeguroInt;
    c.table = QStringLiteral("seguros_int");
    c.keyColumn = QStringLiteral("seguro");
    c.size = {1669, 608};
    c.grid = {73, 36, 1513, 296};
    c.aceptar = {759, 368};
    c.cerrar = {1189, 368};
    c.required = {
        {QStringLiteral("valor"), QStringLiteral("Error"), QStringLiteral("Debe especificar la tasa del seguro")}};
    return c;
}

ReferenceFormConfig typeForm()
{
    ReferenceFormConfig c;
    c.title = QStringLiteral("Tipos de Envios");
    c.dataObject = kDwAbmTipoEnvio;
    c.table = QStringLiteral("tipo_envio_int");
    c.keyColumn = QStringLiteral("tipo");
    c.size = {1888, 1116};
    c.grid = {101, 48, 1669, 780};
    c.aceptar = {933, 876};
    c.cerrar = {1376, 876};
    return c;
}

ReferenceFormConfig currencyForm()
{
    ReferenceFormConfig c;
    c.title = QStringLiteral("Monedas");
    c.dataObject = kDwAbmMonedas;
    c.table = QStringLiteral("monedas");
    c.keyColumn = QStringLiteral("moneda");
    c.size = {1700, 620};
    c.grid = {60, 40, 1580, 300};
    c.aceptar = {760, 390};
    c.cerrar = {1190, 390};
    c.required = {{QStringLiteral("descripcion"), QStringLiteral("Atencion"),
                   QStringLiteral("Debe especificar la descripcion de la moneda")},
                  {QStringLiteral("simbolo"), QStringLiteral("Atencion"),
                   QStringLiteral("Debe especificar el simbolo de la moneda")}};
    c.zeroParmLoads = true;
    return c;
}

} // namespace

void registerReferenceWindows()
{
    registerReferenceDataObjects();
    const struct
    {
        const char *name;
        ReferenceBrowseConfig (*config)();
    } browses[] = {{"w_ww_fuel_int", fuelBrowse}, {"w_ww_seguros_int", insuranceBrowse},
                   {"w_ww_tipo_envio_int", typeBrowse}};
    for (const auto &b : browses) {
        const auto config = b.config;
        rt::WindowRegistry::registerClass(QString::fromLatin1(b.name), [config] { return new ReferenceBrowse(config()); });
    }
    const struct
    {
        const char *name;
        ReferenceFormConfig (*config)();
    } forms[] = {{"w_abm_fuel_int", fuelForm}, {"w_abm_seguros_int", insuranceForm},
                 {"w_abm_tipo_envio", typeForm}, {"w_abm_monedas", currencyForm}};
    for (const auto &f : forms) {
        const auto config = f.config;
        rt::WindowRegistry::registerClass(QString::fromLatin1(f.name), [config] { return new ReferenceForm(config()); });
    }
    rt::WindowRegistry::registerClass<w_ww_monedas>(QStringLiteral("w_ww_monedas"));
}
