/*
 * Describes the versiones table to the data object runtime: the query, the table to update, the
 * columns with their captions and key, and an XML template. Everything is collected in a builder,
 * and the object becomes available by name only with the final registration call.
 */
#include "shell/dw_versiones.h"

#include "runtime/datastore/dataobject.h"

void register_dw_versiones()
{
    rt::DataObjectBuilder b(QStringLiteral("dw_versiones"), rt::Presentation::Tabular);
    b.select(QStringLiteral("SELECT versiones.producto, versiones.build, versiones.archivo, versiones.servidor, "
                            "versiones.usuario, versiones.cont, versiones.directorio, versiones.item FROM versiones"))
        .update(QStringLiteral("versiones"));
    // Same columns and order as the SELECT above; a new column has to be added in both places.
    const struct { const char *name; const char *type; const char *caption; } columns[] = {
        {"producto", "char(20)", "Producto"},      {"build", "decimal(0)", "Build"},
        {"archivo", "char(150)", "Archivo"},       {"servidor", "char(150)", "Servidor"},
        {"usuario", "char(100)", "Usuario"},       {"cont", "char(20)", "Cont"},
        {"directorio", "char(150)", "Directorio"}, {"item", "decimal(0)", "Item"},
    };
    for (const auto &c : columns) {
        // The database name is qualified with the table, so "build" maps to "versiones.build", as
        // in the SELECT.
        auto column = b.column(QString::fromUtf8(c.name), QString::fromUtf8(c.type))
                          .db(QStringLiteral("versiones.") + QString::fromUtf8(c.name))
                          .label(QString::fromUtf8(c.caption));
        // The view compares the text; comparing the two char pointers would not. Item alone is the
        // key column.
        if (QByteArrayView(c.name) == "item")
            column.key();
    }

    rt::XmlTemplate xml;
    xml.root = QStringLiteral("datos");
    // Each pair is an element name and the column that fills it. Two names differ: "server" takes
    // servidor and "pass" takes cont. Producto, build and item are not exported.
    xml.elements = {{QStringLiteral("server"), QStringLiteral("servidor")},
                    {QStringLiteral("usuario"), QStringLiteral("usuario")},
                    {QStringLiteral("pass"), QStringLiteral("cont")},
                    {QStringLiteral("directorio"), QStringLiteral("directorio")},
                    {QStringLiteral("archivo"), QStringLiteral("archivo")}};
    b.xml(xml);
    rt::registerDataObject(b.build());
}
