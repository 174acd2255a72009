/*
 * Builds three drop-down lists over reference tables and registers them with the runtime under the
 * names that windows use. Each list function starts from the shared listBuilder, which sets the
 * statement and the two bands, then adds its columns and returns the built object.
 * registerRateLists builds the three and hands them over, so it has to run before a window looks
 * one of them up by name.
 */
#include "rates/rate_lists.h"

namespace {

// A headerHeight of 0 gives a list with no title line. The detail band of 64 holds the 60-high
// column with 4 units to spare.
rt::DataObjectBuilder listBuilder(const QString &name, const QString &sql, int headerHeight)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Grid);
    b.select(sql).band(QStringLiteral("header"), headerHeight).band(QStringLiteral("detail"), 64);
    return b;
}

} // namespace

rt::DataObject dddw_tipo_envio()
{
    auto b = listBuilder(kDddwTipoEnvio,
                         QStringLiteral("SELECT tipo_envio_int.tipo, tipo_envio_int.sigla FROM tipo_envio_int "
                                        "ORDER BY tipo_envio_int.sigla ASC"),
                         0);
    // Read with the row but given no place by at(), unlike sigla, the column that is laid out.
    b.column(QStringLiteral("tipo"), QStringLiteral("decimal(0)")).db(QStringLiteral("tipo_envio_int.tipo"));
    b.column(QStringLiteral("sigla"), QStringLiteral("char(4)"))
        .db(QStringLiteral("tipo_envio_int.sigla"))
        .at(0, 0, 300, 60)
        .edit();
    return b.build();
}

rt::DataObject dddw_monedas_simb_lista()
{
    auto b = listBuilder(kDddwMonedasSimbLista,
                         QStringLiteral("SELECT monedas.moneda, monedas.simbolo FROM monedas ORDER BY monedas.simbolo ASC"),
                         64);
    b.column(QStringLiteral("moneda"), QStringLiteral("decimal(0)")).db(QStringLiteral("monedas.moneda"));
    b.column(QStringLiteral("simbolo"), QStringLiteral("char(5)"))
        .db(QStringLiteral("monedas.simbolo"))
        .at(0, 0, 300, 60)
        .edit();
    // The title sits in the header band, which is why this list asks for a height of 64.
    b.text(QStringLiteral("simbolo_t"), QStringLiteral("Simbolo")).band(QStringLiteral("header")).at(0, 0, 300, 60);
    return b.build();
}

rt::DataObject dddw_zonas_export()
{
    auto b = listBuilder(kDddwZonasExport,
                         QStringLiteral("SELECT zonas_exportacion.zona, zonas_exportacion.descripcion "
                                        "FROM zonas_exportacion"),
                         0);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("zonas_exportacion.zona"))
        .at(0, 0, 300, 60)
        .edit();
    // Here the number is the column laid out; the description is read without a place.
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(150)")).db(QStringLiteral("zonas_exportacion.descripcion"));
    return b.build();
}

void registerRateLists()
{
    rt::registerDataObject(dddw_tipo_envio());
    rt::registerDataObject(dddw_monedas_simb_lista());
    rt::registerDataObject(dddw_zonas_export());
}
