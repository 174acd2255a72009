/*
 * Describes four data objects for agents: a browse list, a one-agent form, the zones of an agent
 * and a drop-down list. Each function fills its own rt::DataObjectBuilder, with the select and
 * update table first, then bands, columns and headings, and returns the result of build(). They
 * share nothing but the constants and gridHeading. The order of the form's columns matters to its
 * window, since w_abm_agentes_int reaches agente as column 1 and descripcion as column 2.
 */
#include "parties/agent_dataobjects.h"
#include "runtime/datagrid/typed_value_refusal.h"

#include "globals/colours.h"
#include "geography/geography_dataobjects.h"

namespace {

constexpr qint64 kZoneHeaderBack = 26567196;
constexpr int kDescriptionLimit = 100;
const QString kTahoma = QStringLiteral("Tahoma");
const QString kHeader = QStringLiteral("header");
const QString kDetail = QStringLiteral("detail");

// The text is named after its column plus _t, so zona gets zona_t, and it takes the column's own x
// and width to stand exactly above it. Top 4 and height 68 end at 72, inside the 76-high header
// band of both grids.
void gridHeading(rt::DataObjectBuilder &b, const QString &column, const QString &caption, int x, int width,
                 qint64 back)
{
    b.text(column + QStringLiteral("_t"), caption)
        .band(kHeader)
        .at(x, 4, width, 68)
        .alignment(rt::Alignment::Center)
        .color(colours::kWhite)
        .background(back)
        .font(kTahoma, 10, 700);
}

} // namespace

rt::DataObject dw_ww_agentes_int()
{
    rt::DataObjectBuilder b(kDwWwAgentesInt, rt::Presentation::Grid);
    // The column names carry the agentes_int_ prefix. The sort here and the expression of
    // agentFilter refer to them by it, so a rename must be made in all these places.
    b.select(QStringLiteral("SELECT public.agentes_int.agente, public.agentes_int.descripcion FROM public.agentes_int"))
        .update(QStringLiteral("public.agentes_int"))
        .sort(QStringLiteral("agentes_int_agente A"))
        .band(kHeader, 76, QString::number(colours::kCompanyRed))
        .band(kDetail, 92);
    b.column(QStringLiteral("agentes_int_agente"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("agentes_int.agente"))
        .key()
        .edit()
        .tab(0)
        .alignment(rt::Alignment::Right)
        .at(9, 4, 329, 76)
        .font(kTahoma, 10);
    gridHeading(b, QStringLiteral("agentes_int_agente"), QStringLiteral("Agente"), 9, 329, colours::kCompanyRed);
    // Starts at 347 because agente ends at 9 + 329 = 338 and a gap of 9 follows.
    b.column(QStringLiteral("agentes_int_descripcion"), QStringLiteral("char(150)"))
        .db(QStringLiteral("agentes_int.descripcion"))
        .edit(kDescriptionLimit)
        .tab(0)
        .at(347, 4, 1902, 76)
        .font(kTahoma, 10);
    gridHeading(b, QStringLiteral("agentes_int_descripcion"), QStringLiteral("Descripcion"), 347, 1902,
                colours::kCompanyRed);
    return b.build();
}

rt::DataObject dw_abm_agentes_int()
{
    rt::DataObjectBuilder b(kDwAbmAgentesInt, rt::Presentation::Freeform);
    b.select(QStringLiteral("SELECT public.agentes_int.agente, public.agentes_int.descripcion FROM public.agentes_int "
                            "WHERE public.agentes_int.agente = :agente"))
        .argument(QStringLiteral("agente"), QStringLiteral("number"))
        .update(QStringLiteral("public.agentes_int"))
        .band(kDetail, 220, QString::number(colours::kCompanyRed));
    // Labels start 6 below the top of their field: they are 64 high against 76, so with tops of 22
    // and 16 both are centred on 54.
    const auto label = [&b](const QString &name, const QString &caption, int y) {
        b.text(name, caption).at(30, y, 420, 64).color(colours::kWhite).transparent().font(kTahoma, 10, 700);
    };
    label(QStringLiteral("agente_t"), QStringLiteral("Agente:"), 22);
    rt::refuseFraction(b.column(QStringLiteral("agente"), QStringLiteral("decimal(0)")))
        .db(QStringLiteral("agentes_int.agente"))
        .dbType(QStringLiteral("numeric(10,0)"))
        .key()
        .edit()
        .tab(10)
        .alignment(rt::Alignment::Right)
        .at(460, 16, 329, 76)
        .font(kTahoma, 10)
        .background(colours::kWhite)
        .border(5);
    label(QStringLiteral("descripcion_t"), QStringLiteral("Descripcion:"), 126);
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(100)"))
        .db(QStringLiteral("agentes_int.descripcion"))
        .edit(kDescriptionLimit)
        .tab(20)
        .at(460, 120, 955, 76)
        .font(kTahoma, 10)
        .background(colours::kWhite)
        .border(5);
    return b.build();
}

rt::DataObject dw_abm_zonas_x_agentes()
{
    rt::DataObjectBuilder b(kDwAbmZonasXAgentes, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT public.zonas_x_agentes.agente, public.zonas_x_agentes.zona "
                            "FROM public.zonas_x_agentes WHERE public.zonas_x_agentes.agente = :agente "
                            "ORDER BY public.zonas_x_agentes.zona ASC"))
        .argument(QStringLiteral("agente"), QStringLiteral("number"))
        .update(QStringLiteral("public.zonas_x_agentes"))
        .band(kHeader, 76)
        .band(kDetail, 88);
    // carried as the master key the rows repeat, never shown
    b.column(QStringLiteral("agente"), QStringLiteral("decimal(0)")).db(QStringLiteral("zonas_x_agentes.agente")).key();
    // Second half of the key: agente and zona together identify a row. The row stores zona while
    // the list shows descripcion, and the agent form fills that list by asking for the child of
    // this column by name.
    b.column(QStringLiteral("zona"), QStringLiteral("decimal(0)"))
        .db(QStringLiteral("zonas_x_agentes.zona"))
        .key()
        .dddw(kDddwZonasintLista, QStringLiteral("zona"), QStringLiteral("descripcion"))
        .tab(10)
        .at(9, 4, 1408, 76)
        .font(kTahoma, 10);
    gridHeading(b, QStringLiteral("zona"), QStringLiteral("Zona"), 9, 1408, kZoneHeaderBack);
    return b.build();
}

rt::DataObject dddw_agentes_lista()
{
    rt::DataObjectBuilder b(kDddwAgentesLista, rt::Presentation::Tabular);
    b.select(QStringLiteral("SELECT public.agentes_int.agente, public.agentes_int.descripcion FROM public.agentes_int "
                            "ORDER BY public.agentes_int.descripcion ASC"))
        .update(QStringLiteral("public.agentes_int"))
        .band(kHeader, 0)
        .band(kDetail, 76);
    // Given no position or font: it is there as the value a choice stores, while descripcion is
    // what the list shows.
    b.column(QStringLiteral("agente"), QStringLiteral("decimal(0)")).db(QStringLiteral("agentes_int.agente")).key();
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(100)"))
        .db(QStringLiteral("agentes_int.descripcion"))
        .edit(kDescriptionLimit)
        .at(9, 4, 1001, 68)
        .font(kTahoma, 10);
    // Height 0 in a header band of height 0, so the list opens straight on its rows.
    b.text(QStringLiteral("descripcion_t"), QStringLiteral("Descripcion")).band(kHeader).at(9, 0, 1001, 0);
    return b.build();
}
