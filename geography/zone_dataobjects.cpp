/*
 * Builds the definitions behind the zone form and the cities window, each joining a parameterised
 * select, the table its changes are written to, and the columns with their layout. The detail
 * objects carry the zone in their key without giving it a field, so code has to fill it in new
 * rows. registerZoneDataObjects builds all four and hands them to the runtime, which is what makes
 * them available by name.
 */
#include "geography/zone_dataobjects.h"

#include "runtime/datagrid/typed_value_refusal.h"

namespace {

const QString kHeader = QStringLiteral("header");

// Puts a caption over a column: "peso_base" gets the text "peso_base_t". Callers pass the column's
// own x and width so that the two line up. The text ends at 6 + 60 = 66, inside the header band's
// height of 72.
void headerText(rt::DataObjectBuilder &b, const QString &column, const QString &caption, int x, int width)
{
    b.text(column + QStringLiteral("_t"), caption).band(kHeader).at(x, 6, width, 60);
}

} // namespace

rt::DataObject dw_abm_zonas_int()
{
    // Freeform shows one record with labels beside the fields, so there is no header band. The
    // second line ends at 126 + 72 = 198, within the detail height of 260.
    rt::DataObjectBuilder b(kDwAbmZonasInt, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT zonas_int.zona, zonas_int.descripcion, zonas_int.moneda FROM zonas_int "
                            "WHERE zonas_int.zona = :zona"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(QStringLiteral("public.zonas_int"))
        .band(QStringLiteral("detail"), 260);
    // The key stays editable because the form looks up a number typed here.
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
        .key()
        .label(QStringLiteral("Zona:"), 20, 30, 420, 64)
        .at(450, 26, 260, 72)
        .edit()
        .tab(10);
    // The edit limit equals the column's 50 characters, so typing cannot exceed the declared
    // length.
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(50)"))
        .label(QStringLiteral("Descripcion:"), 20, 130, 420, 64)
        .at(450, 126, 1100, 72)
        .edit(50)
        .tab(20);
    b.column(QStringLiteral("moneda"), QStringLiteral("decimal(0)"));
    return b.build();
}

rt::DataObject dw_abm_paises_x_zonas()
{
    rt::DataObjectBuilder b(kDwAbmPaisesXZonas, rt::Presentation::Tabular);
    b.select(QStringLiteral("SELECT paises_x_zonas.pais, paises_x_zonas.zona, paises_x_zonas.resto FROM paises_x_zonas "
                            "WHERE paises_x_zonas.zona = :zona ORDER BY paises_x_zonas.pais ASC"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(QStringLiteral("public.paises_x_zonas"))
        .band(kHeader, 72)
        .band(QStringLiteral("detail"), 80);
    // The row stores the country's code, while the drop-down shows its descripcion.
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)"))
        .key()
        .dddw(QStringLiteral("dddw_paises_lista"), QStringLiteral("pais"), QStringLiteral("descripcion"))
        .at(9, 4, 800, 68)
        .tab(10);
    headerText(b, QStringLiteral("pais"), QStringLiteral("Pais"), 9, 800);
    // Second half of the key, with neither position nor tab stop: the user cannot enter it, so a
    // new row needs it from code before it is saved.
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    // A new row starts with "S", which shows as ticked; unticking stores "N".
    b.column(QStringLiteral("resto"), QStringLiteral("char(1)"))
        .initial(QStringLiteral("S"))
        .checkBox(QStringLiteral("S"), QStringLiteral("N"))
        .at(820, 4, 230, 68)
        .tab(20);
    headerText(b, QStringLiteral("resto"), QStringLiteral("Resto"), 820, 230);
    b.button(QStringLiteral("b_1"), QStringLiteral("Ciu")).at(1070, 4, 140, 68);
    return b.build();
}

rt::DataObject dw_abm_zonas_detalles()
{
    rt::DataObjectBuilder b(kDwAbmZonasDetalles, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT tarifario_x_zona.zona, tarifario_x_zona.tipo, tarifario_x_zona.peso_base, "
                            "tarifario_x_zona.peso_fraccion, tarifario_x_zona.monto_base, tarifario_x_zona.monto_fraccion "
                            "FROM tarifario_x_zona WHERE tarifario_x_zona.zona = :zona"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .update(QStringLiteral("tarifario_x_zona"))
        .band(kHeader, 72)
        .band(QStringLiteral("detail"), 72);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    // Together with zona this is the key, so a zone can hold one tariff row per shipment type.
    b.column(QStringLiteral("tipo"), QStringLiteral("decimal(0)"))
        .key()
        .dddw(QStringLiteral("dddw_tipo_envio"), QStringLiteral("tipo"), QStringLiteral("sigla"))
        .at(9, 4, 260, 64)
        .tab(10);
    headerText(b, QStringLiteral("tipo"), QStringLiteral("Tipo"), 9, 260);
    // The order here is both the screen order and the tab order. Each type's decimals agree with
    // its two masks, three for weights and two for amounts; change them together. A name added
    // here also has to be in the select above.
    const struct
    {
        const char *name;
        const char *type;
        const char *caption;
        const char *display;
        const char *mask;
    } amounts[] = {
        {"peso_base", "decimal(3)", "Peso Base", "#,##0.000", "##0.000"},
        {"peso_fraccion", "decimal(3)", "Peso Frac.", "#,##0.000", "##0.000"},
        {"monto_base", "decimal(2)", "Monto Base", "#,##0.00", "##0.00"},
        {"monto_fraccion", "decimal(2)", "Monto Frac.", "#,##0.00", "##0.00"},
    };
    // The tipo column ends at 9 + 260 = 269, and a gap of 9 gives 278. Each step of 389 is a width
    // of 380 plus the same gap, so the columns start at 278, 667, 1056 and 1445, with tab stops 20
    // to 50.
    int x = 278;
    int tab = 20;
    for (const auto &a : amounts) {
        const QString name = QString::fromLatin1(a.name);
        // weights and amounts of a tariff are never negative, as in every other amount column
        rt::refuseNegative(b.column(name, QString::fromLatin1(a.type))
                               .format(QString::fromLatin1(a.display))
                               .editMask(QString::fromLatin1(a.mask))
                               .alignment(rt::Alignment::Right)
                               .at(x, 4, 380, 64)
                               .tab(tab));
        headerText(b, name, QString::fromUtf8(a.caption), x, 380);
        x += 389;
        tab += 10;
    }
    return b.build();
}

rt::DataObject dw_abm_ciudad_zona()
{
    rt::DataObjectBuilder b(kDwAbmCiudadZona, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT ciudades_x_zonas.zona, ciudades_x_zonas.pais, ciudades_x_zonas.ciudad "
                            "FROM ciudades_x_zonas WHERE ciudades_x_zonas.zona = :zona "
                            "And ciudades_x_zonas.pais = :pais ORDER BY ciudades_x_zonas.pais ASC"))
        .argument(QStringLiteral("zona"), QStringLiteral("number"))
        .argument(QStringLiteral("pais"), QStringLiteral("string"))
        .update(QStringLiteral("ciudades_x_zonas"))
        .band(kHeader, 72)
        .band(QStringLiteral("detail"), 72);
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)")).key();
    // Country and zone are both fixed by the retrieval arguments and have no field, so code must
    // set both in a new row; the user picks just the city.
    b.column(QStringLiteral("pais"), QStringLiteral("char(3)")).key();
    b.column(QStringLiteral("ciudad"), QStringLiteral("char(3)"))
        .key()
        .dddw(QStringLiteral("dddw_ciudadesint_lista"), QStringLiteral("ciudad"), QStringLiteral("descripcion"))
        .at(9, 4, 1100, 64)
        .tab(10);
    headerText(b, QStringLiteral("ciudad"), QStringLiteral("Ciudad"), 9, 1100);
    return b.build();
}

void registerZoneDataObjects()
{
    // A data object added to this file needs its own line here as well.
    rt::registerDataObject(dw_abm_ciudad_zona());
    rt::registerDataObject(dw_abm_zonas_int());
    rt::registerDataObject(dw_abm_paises_x_zonas());
    rt::registerDataObject(dw_abm_zonas_detalles());
}
