#include "rates/export_rate_dataobjects.h"

#include "geography/geography_dataobjects.h"
#include "rates/rate_grid_layout.h"
#include "rates/rate_lists.h"

using namespace rate_grid_layout;

rt::DataObject dw_abm_zonas_exp()
{
    rt::DataObjectBuilder b(kDwAbmZonasExp, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT zonas_exportacion.zona, zonas_exportacion.descripcion FROM zonas_exportacion "
                            "WHERE zonas_exportacion.zona = :zona"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(QStringLiteral("zonas_exportacion"))
        .band(kDetail, 260);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
        .key()
        .label(QStringLiteral("Zona:"), 37, 28, 320, 64)
        .at(375, 20, 329, 76)
        .edit()
        .tab(10);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)"))
        .label(QStringLiteral("Descripcion:"), 37, 164, 320, 64)
        .at(375, 156, 1006, 76)
        .edit(150)
        .tab(20);
    return b.build();
}

rt::DataObject dw_abm_pais_exportacion()
{
    auto b = zoneDetail(kDwAbmPaisExportacion,
                        QStringLiteral("SELECT destinos_pais_exportacion.pais, destinos_pais_exportacion.todas, "
                                       "destinos_pais_exportacion.zona FROM destinos_pais_exportacion "
                                       "WHERE destinos_pais_exportacion.zona = :zona"),
                        QStringLiteral("public.destinos_pais_exportacion"));
    b.column(QStringLiteral("destinos_pais_exportacion_pais"), QStringLiteral("char(5)"))
        .db(QStringLiteral("destinos_pais_exportacion.pais"))
        .key()
        .dddw(kDddwPaisDescripcion, QStringLiteral("pais"), QStringLiteral("pais"))
        .at(9, 4, 700, 68)
        .tab(10);
    header(b, QStringLiteral("destinos_pais_exportacion_pais"), QStringLiteral("PAIS"), 9, 250);
    b.text(QStringLiteral("descripcion_t"), QStringLiteral("DESCRIPCION")).band(kHeader).at(270, 6, 430, 60);
    b.column(QStringLiteral("destinos_pais_exportacion_todas"), QStringLiteral("char(1)"))
        .db(QStringLiteral("destinos_pais_exportacion.todas"))
        .checkBox(QStringLiteral("S"), QStringLiteral("N"))
        .at(720, 4, 96, 68)
        .tab(30);
    header(b, QStringLiteral("destinos_pais_exportacion_todas"), QStringLiteral("T"), 720, 96);
    b.column(QStringLiteral("destinos_pais_exportacion_zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("destinos_pais_exportacion.zona"))
        .key()
        .dddw(kDddwZonasExport, QStringLiteral("zona"), QStringLiteral("zona"))
        .at(830, 4, 300, 68)
        .tab(40);
    header(b, QStringLiteral("destinos_pais_exportacion_zona"), QStringLiteral("ZONA"), 830, 300);
    return b.build();
}

rt::DataObject dw_abm_ciudad_export()
{
    auto b = zoneDetail(kDwAbmCiudadExport,
                        QStringLiteral("SELECT destinos_ciudad_exportacion.pais, destinos_ciudad_exportacion.ciudad, "
                                       "destinos_ciudad_exportacion.zona FROM destinos_ciudad_exportacion "
                                       "WHERE destinos_ciudad_exportacion.zona = :zona"),
                        QStringLiteral("destinos_ciudad_exportacion"));
    b.column(QStringLiteral("destinos_ciudad_exportacion_pais"), QStringLiteral("char(5)"))
        .db(QStringLiteral("destinos_ciudad_exportacion.pais"))
        .key()
        .dddw(kDddwPaisDescripcion, QStringLiteral("pais"), QStringLiteral("pais"))
        .at(9, 4, 300, 68)
        .tab(10);
    header(b, QStringLiteral("destinos_ciudad_exportacion_pais"), QStringLiteral("Pais"), 9, 300);
    b.column(QStringLiteral("destinos_ciudad_exportacion_ciudad"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("destinos_ciudad_exportacion.ciudad"))
        .key()
        .dddw(kDddwCiudadesintLista, QStringLiteral("ciudad"), QStringLiteral("descripcion"))
        .at(320, 4, 900, 68)
        .tab(20);
    header(b, QStringLiteral("destinos_ciudad_exportacion_ciudad"), QStringLiteral("Ciudad"), 320, 900);
    b.column(QStringLiteral("destinos_ciudad_exportacion_zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("destinos_ciudad_exportacion.zona"))
        .key()
        .dddw(kDddwZonasExport, QStringLiteral("zona"), QStringLiteral("zona"))
        .at(1230, 4, 300, 68)
        .tab(30);
    header(b, QStringLiteral("destinos_ciudad_exportacion_zona"), QStringLiteral("Zona"), 1230, 300);
    return b.build();
}

rt::DataObject dw_abm_tarifas_export()
{
    auto b = zoneDetail(kDwAbmTarifasExport,
                        QStringLiteral("SELECT tarifas_exportacion.zona, tarifas_exportacion.tipo, tarifas_exportacion.peso, "
                                       "tarifas_exportacion.precio FROM tarifas_exportacion "
                                       "WHERE tarifas_exportacion.zona = :zona"),
                        QStringLiteral("tarifas_exportacion"));
    b.sort(QStringLiteral("tipo A, peso A"));
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    b.column(QStringLiteral("tipo"), QStringLiteral("decimal(0)"))
        .key()
        .dddw(kDddwTipoEnvio, QStringLiteral("tipo"), QStringLiteral("sigla"))
        .at(9, 4, 300, 68)
        .tab(10);
    header(b, QStringLiteral("tipo"), QStringLiteral("Tipo"), 9, 300);
    amount(b, QStringLiteral("peso"), QStringLiteral("decimal(3)"), QStringLiteral("Peso"), 320, 340, 20).key();
    amount(b, QStringLiteral("precio"), QStringLiteral("decimal(2)"), QStringLiteral("Precio"), 670, 380, 30);
    return b.build();
}

rt::DataObject dw_abm_excedentes_exp()
{
    auto b = zoneDetail(kDwAbmExcedentesExp,
                        QStringLiteral("SELECT excedentes_exportacion.zona, excedentes_exportacion.tipo, "
                                       "excedentes_exportacion.adicional, excedentes_exportacion.frecuencia "
                                       "FROM excedentes_exportacion WHERE excedentes_exportacion.zona = :zona"),
                        QStringLiteral("excedentes_exportacion"));
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    b.column(QStringLiteral("tipo"), QStringLiteral("decimal(0)"))
        .key()
        .dddw(kDddwTipoEnvio, QStringLiteral("tipo"), QStringLiteral("sigla"))
        .at(9, 4, 300, 68)
        .tab(20);
    header(b, QStringLiteral("tipo"), QStringLiteral("Tipo"), 9, 300);
    amount(b, QStringLiteral("adicional"), QStringLiteral("decimal(2)"), QStringLiteral("Adicional"), 320, 360, 30);
    amount(b, QStringLiteral("frecuencia"), QStringLiteral("decimal(3)"), QStringLiteral("Frecuencia"), 690, 360, 40);
    return b.build();
}

void registerExportRateDataObjects()
{
    rt::registerDataObject(dw_abm_zonas_exp());
    rt::registerDataObject(dw_abm_pais_exportacion());
    rt::registerDataObject(dw_abm_ciudad_export());
    rt::registerDataObject(dw_abm_tarifas_export());
    rt::registerDataObject(dw_abm_excedentes_exp());
}
