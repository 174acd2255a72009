#include "rates/import_rate_dataobjects.h"

#include "rates/rate_grid_layout.h"

using namespace rate_grid_layout;

rt::DataObject dw_abm_zonas_imp()
{
    rt::DataObjectBuilder b(kDwAbmZonasImp, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT zonas_importacion.zona, zonas_importacion.descripcion FROM zonas_importacion "
                            "WHERE zonas_importacion.zona = :zona"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(QStringLiteral("zonas_importacion"))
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

rt::DataObject dw_abm_pais_importacion()
{
    auto b = zoneDetail(kDwAbmPaisImportacion,
                        QStringLiteral("SELECT origen_pais_importacion.zona, origen_pais_importacion.pais, "
                                       "origen_pais_importacion.todas, paises.descripcion "
                                       "FROM origen_pais_importacion "
                                       "JOIN paises ON paises.pais = origen_pais_importacion.pais "
                                       "WHERE origen_pais_importacion.zona = :zona ORDER BY paises.descripcion ASC"),
                        QStringLiteral("origen_pais_importacion"));
    b.column(QStringLiteral("origen_pais_importacion_zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("origen_pais_importacion.zona"))
        .key();
    b.column(QStringLiteral("origen_pais_importacion_pais"), QStringLiteral("char(5)"))
        .db(QStringLiteral("origen_pais_importacion.pais"))
        .key()
        .at(14, 4, 247, 68)
        .edit(5)
        .tab(10);
    header(b, QStringLiteral("origen_pais_importacion_pais"), QStringLiteral("Pais"), 14, 247);
    b.column(QStringLiteral("origen_pais_importacion_todas"), QStringLiteral("char(1)"))
        .db(QStringLiteral("origen_pais_importacion.todas"))
        .initial(QStringLiteral("N"))
        .checkBox(QStringLiteral("S"), QStringLiteral("N"))
        .at(1093, 4, 96, 68)
        .tab(20);
    header(b, QStringLiteral("origen_pais_importacion_todas"), QStringLiteral("T"), 1093, 96);
    b.column(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("paises.descripcion"))
        .notUpdatable()
        .at(270, 4, 814, 68)
        .edit()
        .tab(0);
    header(b, QStringLiteral("paises_descripcion"), QStringLiteral("Descripción"), 270, 814);
    return b.build();
}

rt::DataObject dw_abm_ciudad_import()
{
    auto b = zoneDetail(kDwAbmCiudadImport,
                        QStringLiteral("SELECT ciudades_int.descripcion, paises.descripcion, origen_ciudad_importacion.zona, "
                                       "origen_ciudad_importacion.pais, origen_ciudad_importacion.ciudad "
                                       "FROM origen_ciudad_importacion "
                                       "JOIN paises ON origen_ciudad_importacion.pais = paises.pais "
                                       "JOIN ciudades_int ON origen_ciudad_importacion.pais = ciudades_int.pais "
                                       "AND origen_ciudad_importacion.ciudad = ciudades_int.ciudad "
                                       "WHERE origen_ciudad_importacion.zona = :zona ORDER BY ciudades_int.descripcion ASC"),
                        QStringLiteral("origen_ciudad_importacion"));
    b.column(QStringLiteral("ciudades_int_descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("ciudades_int.descripcion"))
        .notUpdatable()
        .at(1339, 4, 713, 68)
        .edit()
        .tab(0);
    header(b, QStringLiteral("ciudades_int_descripcion"), QStringLiteral("Descripción"), 1339, 713);
    b.column(QStringLiteral("paises_descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("paises.descripcion"))
        .notUpdatable()
        .at(325, 4, 713, 68)
        .edit()
        .tab(0);
    header(b, QStringLiteral("paises_descripcion"), QStringLiteral("Descripción"), 325, 713);
    b.column(QStringLiteral("origen_ciudad_importacion_zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("origen_ciudad_importacion.zona"))
        .key();
    b.column(QStringLiteral("origen_ciudad_importacion_pais"), QStringLiteral("char(5)"))
        .db(QStringLiteral("origen_ciudad_importacion.pais"))
        .key()
        .at(9, 4, 306, 68)
        .edit(5)
        .tab(10);
    header(b, QStringLiteral("origen_ciudad_importacion_pais"), QStringLiteral("Pais"), 9, 306);
    b.column(QStringLiteral("origen_ciudad_importacion_ciudad"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("origen_ciudad_importacion.ciudad"))
        .key()
        .at(1047, 4, 283, 68)
        .edit()
        .tab(20);
    header(b, QStringLiteral("origen_ciudad_importacion_ciudad"), QStringLiteral("Ciudad"), 1047, 283);
    return b.build();
}

rt::DataObject dw_abm_tarifas_importacion()
{
    auto b = zoneDetail(kDwAbmTarifasImportacion,
                        QStringLiteral("SELECT tarifas_importacion.zona, tarifas_importacion.peso, tarifas_importacion.precio "
                                       "FROM tarifas_importacion WHERE tarifas_importacion.zona = :zona "
                                       "ORDER BY tarifas_importacion.peso ASC"),
                        QStringLiteral("tarifas_importacion"));
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    header(b, QStringLiteral("peso"), QStringLiteral("Peso"), 5, 329);
    b.column(QStringLiteral("peso"), QStringLiteral("decimal(3)"))
        .key()
        .editMask(QStringLiteral("#,##0.##0"))
        .format(QStringLiteral("#,##0.##0"))
        .alignment(rt::Alignment::Right)
        .at(5, 4, 329, 68)
        .tab(20);
    amount(b, QStringLiteral("precio"), QStringLiteral("decimal(2)"), QStringLiteral("Precio"), 343, 329, 30);
    return b.build();
}

void registerImportRateDataObjects()
{
    rt::registerDataObject(dw_abm_zonas_imp());
    rt::registerDataObject(dw_abm_pais_importacion());
    rt::registerDataObject(dw_abm_ciudad_import());
    rt::registerDataObject(dw_abm_tarifas_importacion());
}
