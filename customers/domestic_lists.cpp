/*
 * Builds the drop-down lists of places, each a grid of a code and a description sorted by
 * description. One helper starts the builder with the name, the statement and the bands, the other
 * adds the two columns, and each list then only supplies its own names.
 */
#include "customers/domestic_lists.h"

namespace {

const QString kDescripcion = QStringLiteral("descripcion");

rt::DataObjectBuilder listBuilder(const QString &name, const QString &sql)
{
    rt::DataObjectBuilder b(name, rt::Presentation::Grid);
    b.select(sql).band(QStringLiteral("header"), 0).band(QStringLiteral("detail"), 64);
    return b;
}

// Only the description gets a position and an edit style; the code is there as the value behind
// the name shown.
void addCodeAndName(rt::DataObjectBuilder &b, const QString &code, const QString &table)
{
    b.column(code, QStringLiteral("decimal(0)")).db(table + QLatin1Char('.') + code);
    b.column(kDescripcion, QStringLiteral("char(75)")).db(table + QStringLiteral(".descripcion")).at(0, 0, 1000, 60).edit();
}

} // namespace

rt::DataObject dddw_departamentos_lista()
{
    auto b = listBuilder(kDddwDepartamentosLista,
                         QStringLiteral("SELECT departamento, descripcion FROM public.departamentos "
                                        "ORDER BY descripcion ASC"));
    addCodeAndName(b, QStringLiteral("departamento"), QStringLiteral("departamentos"));
    return b.build();
}

rt::DataObject dddw_ciudades_departamento()
{
    auto b = listBuilder(kDddwCiudadesDepartamento,
                         QStringLiteral("SELECT ciudad, descripcion FROM public.ciudades "
                                        "WHERE departamento = :departamento ORDER BY descripcion ASC"));
    // The name has to match :departamento in the statement. A null department matches no city,
    // because in SQL a comparison with null is never true.
    b.argument(QStringLiteral("departamento"), QStringLiteral("number"));
    addCodeAndName(b, QStringLiteral("ciudad"), QStringLiteral("ciudades"));
    return b.build();
}

rt::DataObject dddw_zonas_lista()
{
    auto b = listBuilder(kDddwZonasLista,
                         QStringLiteral("SELECT zona, descripcion FROM public.zonas ORDER BY descripcion ASC"));
    addCodeAndName(b, QStringLiteral("zona"), QStringLiteral("zonas"));
    return b.build();
}
