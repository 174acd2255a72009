/*
 * Builds three data objects that depend on one another: the list of agents, the one-row parameter
 * that offers that list, and the report that takes the chosen agent number as its third argument.
 * The parameter refers to the list by name, so both must use the same constant. The report's joins
 * are strict: a waybill whose country or agent is not on file is left out.
 */
#include "reports/rpt_demo_total2.h"

namespace {

// A null agent selects nothing: there is no choice for every agent.
const QString kSelect = QStringLiteral(
    "SELECT guias_internacionales.guia, paises.descripcion, guias_internacionales.peso_vol, "
    "guias_internacionales.total, guias_internacionales.peso_real, agentes_int.descripcion "
    "FROM public.guias_internacionales, public.paises, public.agentes_int "
    "WHERE guias_internacionales.pais = paises.pais AND guias_internacionales.agente = agentes_int.agente "
    "AND guias_internacionales.fec_rec BETWEEN :ini AND :fin AND guias_internacionales.agente = :agente");

// Three decimal places for the weights and two for the total, as in the decimal(3) and decimal(2)
// columns they are used on.
const QString kWeightMask = QStringLiteral("###.###");
const QString kTotalMask = QStringLiteral("##,###,###,###,###.##");

} // namespace

rt::DataObject rpt_demo_total2()
{
    rt::DataObjectBuilder b(kRptDemoTotal2, rt::Presentation::Tabular);
    // The agent comes after the two dates, and both dates belong to the range.
    b.select(kSelect)
        .argument(QStringLiteral("ini"), QStringLiteral("date"))
        .argument(QStringLiteral("fin"), QStringLiteral("date"))
        .argument(QStringLiteral("agente"), QStringLiteral("number"))
        .band(QStringLiteral("header"), 344)
        .band(QStringLiteral("detail"), 84)
        .band(QStringLiteral("footer"), 0)
        .band(QStringLiteral("summary"), 0);

    using A = rt::Alignment;
    const QString face = QStringLiteral("Tahoma");
    const auto field = [&](const QString &name, const QString &type, int x, int width, A alignment,
                           const QString &mask) {
        b.column(name, type).at(x, 4, width, 76).alignment(alignment).font(face, 10).transparent().format(mask);
    };
    // The declarations follow the select list, in which two items are called descripcion; here
    // each gets a name of its own.
    field(QStringLiteral("guias_internacionales_guia"), QStringLiteral("char(18)"), 261, 521, A::Center,
          QStringLiteral("[general]"));
    field(QStringLiteral("paises_descripcion"), QStringLiteral("char(75)"), 823, 635, A::Left,
          QStringLiteral("[general]"));
    field(QStringLiteral("guias_internacionales_peso_vol"), QStringLiteral("decimal(3)"), 1938, 329, A::Right,
          kWeightMask);
    field(QStringLiteral("guias_internacionales_total"), QStringLiteral("decimal(2)"), 2327, 562, A::Right, kTotalMask);
    // Fifth in the select list but third on the page: its x of 1522 lies between the country at
    // 823 and the volumetric weight at 1938.
    field(QStringLiteral("guias_internacionales_peso_real"), QStringLiteral("decimal(3)"), 1522, 329, A::Right,
          kWeightMask);
    // the page header names the agent of the page's first line
    b.column(QStringLiteral("agentes_int_descripcion"), QStringLiteral("char(100)"))
        .band(QStringLiteral("header"))
        .at(224, 20, 2702, 64)
        .alignment(A::Center)
        .font(face, 10)
        .transparent();
    // The expression is the argument itself, since no column holds the range asked for; it must
    // keep the name given to the argument above.
    b.compute(QStringLiteral("compute_1"), QStringLiteral("ini"))
        .band(QStringLiteral("header"))
        .at(987, 120, 480, 64)
        .alignment(A::Center)
        .font(face, 10)
        .format(QStringLiteral("[SHORTDATE]"));
    b.compute(QStringLiteral("compute_2"), QStringLiteral("fin"))
        .band(QStringLiteral("header"))
        .at(1541, 120, 480, 64)
        .alignment(A::Center)
        .font(face, 10)
        .format(QStringLiteral("[SHORTDATE]"));

    // The headings run from 272 to 336, below the agent's name and the dates, which end at 84 and
    // 184, and inside the header of 344.
    const auto heading = [&](const QString &name, const QString &text, int x, int width, A alignment) {
        b.text(name, text).band(QStringLiteral("header")).at(x, 272, width, 64).alignment(alignment).font(face, 10, 700).transparent();
    };
    heading(QStringLiteral("guias_t"), QStringLiteral("Guias "), 261, 521, A::Center);
    heading(QStringLiteral("pais_t"), QStringLiteral("Pais"), 823, 635, A::Left);
    heading(QStringLiteral("peso_real_t"), QStringLiteral("PesoReal"), 1509, 329, A::Right);
    heading(QStringLiteral("peso_vol_t"), QStringLiteral("PesoVol"), 1938, 329, A::Right);
    heading(QStringLiteral("total_t"), QStringLiteral("Total"), 2327, 562, A::Right);
    return b.build();
}

rt::DataObject dw_ext_agente()
{
    rt::DataObjectBuilder b(kDwExtAgente, rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), 88);
    // Shows descripcion but stores agente: picking the agent numbered 12 puts 12 in the row, and
    // that number is what the report's query compares.
    b.column(QStringLiteral("agente"), QStringLiteral("number"))
        .dddw(kDddwAgentesLista, QStringLiteral("agente"), QStringLiteral("descripcion"))
        .tab(10)
        .font(QStringLiteral("Tahoma"), 10)
        .at(5, 4, 882, 76);
    return b.build();
}

rt::DataObject agentListForReports()
{
    rt::DataObjectBuilder b(kDddwAgentesLista, rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT agentes_int.agente, agentes_int.descripcion FROM public.agentes_int "
                            "ORDER BY agentes_int.descripcion ASC"))
        .band(QStringLiteral("header"), 64)
        .band(QStringLiteral("detail"), 64);
    // Has no place in the list the user sees, yet must stay: it is the value the parameter stores
    // when a name is picked.
    b.column(QStringLiteral("agente"), QStringLiteral("decimal(0)"));
    b.column(QStringLiteral("descripcion"), QStringLiteral("char(100)"))
        .label(QStringLiteral("Descripcion"), 0, 0, 1000, 60)
        .edit()
        .at(0, 0, 1000, 60);
    return b.build();
}
