/*
 * Builds four data object definitions and registers each under its name, which is how windows and
 * other data objects refer to them. Every register function follows the same path: a builder takes
 * a query, its columns and their layout, and the built result goes to the registry. The grid and
 * the form share one list of services and take their country names from the same drop-down object.
 * In each object the columns are declared in the order of its select list, and an edit to one side
 * has to be matched on the other.
 */
#include "gallery_objects.h"

#include "runtime/datastore/dataobject.h"
#include "runtime/window/legacy_color.h"

using namespace Qt::StringLiterals;

namespace gallery {

namespace {

// Blue sits in the high byte: 0xE8D9C8 is red 200, green 217, blue 232. Read as RRGGBB it would
// turn beige.
constexpr qint64 kHeaderFace = 0xE8D9C8;   // a soft blue-grey (0x00BBGGRR)
constexpr qint64 kCaptionText = 0x503010;
constexpr qint64 kFieldBack = 0xFFFFFF;

// Each pair is the text shown and the one-letter code tipo_servicio stores: a row holding "A"
// reads IMPORT FC.
const QVector<std::pair<QString, QString>> &services()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QVector<std::pair<QString, QString>> values = {
        {u"Seleccionar"_s, QString()}, {u"IMPORT"_s, u"I"_s},     {u"EXPORT"_s, u"E"_s},
        {u"CO-MAIL"_s, u"G"_s},        {u"IMPORT FC"_s, u"A"_s},  {u"IMPORT FD"_s, u"B"_s},
        {u"EXPORT FC"_s, u"C"_s},      {u"EXPORT FD"_s, u"D"_s},
    };
    return values;
}

void registerCountries()
{
    rt::DataObjectBuilder b(u"d_galeria_paises"_s);
    // Sorted by name, since the drop-downs show descripcion and not the code.
    b.select(u"SELECT pais, descripcion FROM public.paises ORDER BY descripcion"_s);
    b.column(u"pais"_s, u"char(5)"_s);
    b.column(u"descripcion"_s, u"char(150)"_s);
    rt::registerDataObject(b.build());
}

void registerWaybillGrid()
{
    rt::DataObjectBuilder b(u"d_galeria_guias"_s, rt::Presentation::Grid);
    // The query sets no order of its own; the sort below puts the latest reception first and,
    // within one date, the waybill numbers ascending.
    b.select(u"SELECT g.guia, g.fec_rec, g.remi_desc, g.pais, g.cons_desc, g.tipo_servicio, g.piezas, g.peso, "
             "g.total, g.facturado FROM public.guias_internacionales g"_s)
        .sort(u"fec_rec D, guia A"_s)
        .band(u"header"_s, 84, QString::number(kHeaderFace))
        .band(u"detail"_s, 76);
    int x = 10;
    // Places a column and its header label at the same x and width, so the two line up, then moves
    // x past it with a gap of 6. The first column starts at 10 and is 470 wide, so the second
    // starts at 486 and the third at 486 + 420 + 6 = 912. The order of the calls is therefore the
    // order on screen. The column is returned so that a call can chain its format, alignment or
    // edit style.
    const auto add = [&](const QString &name, const QString &type, const QString &caption, int width) {
        rt::ColumnBuilder column = b.column(name, type);
        column.tab(0).label(caption, x, 10, width, 64).at(x, 4, width, 68);
        x += width + 6;
        return column;
    };
    add(u"guia"_s, u"char(13)"_s, u"Guía"_s, 470);
    add(u"fec_rec"_s, u"date"_s, u"Recepción"_s, 420).format(u"dd/mm/yyyy"_s).alignment(rt::Alignment::Center);
    add(u"remi_desc"_s, u"char(150)"_s, u"Remitente"_s, 1000);
    // The row holds the country code; the drop-down object turns it into the name, which is why a
    // char(5) column is given a width of 560.
    add(u"pais"_s, u"char(5)"_s, u"País"_s, 560).dddw(u"d_galeria_paises"_s, u"pais"_s, u"descripcion"_s);
    add(u"cons_desc"_s, u"char(150)"_s, u"Destinatario"_s, 800);
    add(u"tipo_servicio"_s, u"char(1)"_s, u"Servicio"_s, 360).ddlb(services());
    add(u"piezas"_s, u"decimal(0)"_s, u"Piezas"_s, 220).alignment(rt::Alignment::Right);
    add(u"peso"_s, u"decimal(3)"_s, u"Peso kg"_s, 300).format(u"#,##0.000"_s).alignment(rt::Alignment::Right);
    add(u"total"_s, u"decimal(2)"_s, u"Total US$"_s, 340).format(u"#,##0.00"_s).alignment(rt::Alignment::Right);
    add(u"facturado"_s, u"char(1)"_s, u"Fact."_s, 170).checkBox(u"S"_s, u"N"_s);
    rt::registerDataObject(b.build());
}

void registerWaybillForm()
{
    // One waybill per retrieve, chosen by the guia argument. Unlike the grid, every position here
    // is given by hand, so moving a field means checking its neighbours and its group box.
    rt::DataObjectBuilder b(u"d_galeria_ficha"_s, rt::Presentation::Freeform);
    // a city abroad shows its name from the city list; a city typed by hand, as typed
    b.select(u"SELECT g.guia, g.fec_rec, g.tipo_servicio, g.remi_ruc, g.remi_desc, g.remi_direccion, g.remi_telefono, "
             "g.cons_desc, g.cons_direccion, g.pais, coalesce(c.descripcion, g.ciudad_desc), g.piezas, g.peso, "
             "g.total, g.facturado, g.observaciones FROM public.guias_internacionales g "
             "LEFT JOIN public.ciudades_int c ON c.pais = g.pais AND c.ciudad = g.ciudad WHERE g.guia = :guia"_s)
        .argument(u"guia"_s, u"string"_s)
        .property(u"color"_s, QString::number(rt::kColorButtonFace));
    const auto box = [&](const QString &name, const QString &title, int x, int y, int w, int h) {
        b.groupBox(name, title).at(x, y, w, h).color(kCaptionText);
    };
    // Adds an input and its caption from one x: the caption takes 540 from x, the input starts at
    // x + 560. The field guia at x 40 has its caption from 40 to 580 and its input from 600 to
    // 1300. The caption is named after the column with "_t" added, so column names must stay
    // unique for the captions to be so.
    const auto field = [&](const QString &name, const QString &type, const QString &caption, int x, int y, int width,
                           int tab) {
        rt::ColumnBuilder column = b.column(name, type);
        column.tab(tab).border(5).background(kFieldBack).at(x + 560, y, width, 76);
        b.text(name + u"_t"_s, caption).at(x, y + 8, 540, 64).alignment(rt::Alignment::Right).color(kCaptionText);
        return column;
    };
    box(u"gb_guia"_s, u"Guía"_s, 30, 20, 4920, 250);
    field(u"guia"_s, u"char(13)"_s, u"Número:"_s, 40, 110, 700, 10).font(u"Tahoma"_s, 10, 700);
    field(u"fec_rec"_s, u"date"_s, u"Recepción:"_s, 1640, 110, 520, 20).editMask(u"dd/mm/yyyy"_s);
    field(u"tipo_servicio"_s, u"char(1)"_s, u"Servicio:"_s, 3080, 110, 900, 30).ddlb(services());
    // Sender and recipient stand side by side: 30 to 2460 and 2520 to 4950, the latter being also
    // the right edge of the full-width boxes.
    box(u"gb_remitente"_s, u"Remitente"_s, 30, 310, 2430, 600);
    field(u"remi_ruc"_s, u"char(15)"_s, u"RUC:"_s, 40, 400, 760, 40).editMask(u"##############"_s);
    field(u"remi_desc"_s, u"char(150)"_s, u"Nombre:"_s, 40, 520, 1780, 50);
    field(u"remi_direccion"_s, u"char(150)"_s, u"Dirección:"_s, 40, 640, 1780, 60);
    field(u"remi_telefono"_s, u"char(100)"_s, u"Teléfono:"_s, 40, 760, 900, 70);
    box(u"gb_destinatario"_s, u"Destinatario"_s, 2520, 310, 2430, 600);
    field(u"cons_desc"_s, u"char(150)"_s, u"Nombre:"_s, 2530, 400, 1780, 80);
    field(u"cons_direccion"_s, u"char(150)"_s, u"Dirección:"_s, 2530, 520, 1780, 90);
    field(u"pais"_s, u"char(5)"_s, u"País:"_s, 2530, 640, 1200, 100).dddw(u"d_galeria_paises"_s, u"pais"_s, u"descripcion"_s);
    // Takes the eleventh value of the select, the coalesce: the listed city name, or ciudad_desc
    // where the join finds no city.
    field(u"ciudad_desc"_s, u"char(150)"_s, u"Ciudad:"_s, 2530, 760, 1200, 110);
    box(u"gb_envio"_s, u"Envío"_s, 30, 950, 4920, 400);
    field(u"piezas"_s, u"decimal(0)"_s, u"Piezas:"_s, 40, 1040, 360, 120).editMask(u"###0"_s).alignment(rt::Alignment::Right);
    field(u"peso"_s, u"decimal(3)"_s, u"Peso kg:"_s, 1100, 1040, 480, 130).editMask(u"#,##0.000"_s).alignment(rt::Alignment::Right);
    field(u"total"_s, u"decimal(2)"_s, u"Total US$:"_s, 2300, 1040, 560, 140).format(u"#,##0.00"_s)
        .alignment(rt::Alignment::Right).displayOnly();
    field(u"facturado"_s, u"char(1)"_s, u"Facturada:"_s, 3600, 1040, 120, 150).checkBox(u"S"_s, u"N"_s);
    field(u"observaciones"_s, u"char(200)"_s, u"Observaciones:"_s, 40, 1170, 4240, 160);
    rt::registerDataObject(b.build());
}

void registerWaybillReport()
{
    rt::DataObjectBuilder b(u"d_galeria_reporte"_s, rt::Presentation::Report);
    // The left join keeps a waybill whose country is not in the list, with no destination name; an
    // inner join would drop it from the count and the total. Ordering by remi_desc first keeps a
    // customer's waybills together.
    b.select(u"SELECT g.remi_desc, g.guia, g.fec_rec, p.descripcion, g.peso, g.total FROM public.guias_internacionales g "
             "LEFT JOIN public.paises p ON p.pais = g.pais ORDER BY g.remi_desc, g.fec_rec, g.guia"_s)
        .band(u"header"_s, 330)
        .band(u"detail"_s, 68)
        .band(u"footer"_s, 90)
        .band(u"summary"_s, 120)
        .property(u"print.paper.size"_s, u"9"_s)
        .property(u"print.preview.rulers"_s, u"yes"_s);
    b.text(u"titulo_t"_s, u"Guías por cliente"_s).band(u"header"_s).at(20, 10, 2000, 90).font(u"Tahoma"_s, 14, 700)
        .color(kCaptionText);
    b.text(u"cliente_l"_s, u"Cliente:"_s).band(u"header"_s).at(20, 120, 300, 64);
    // Sits in the header band, apart from the detail columns, yet is declared before them because
    // remi_desc comes first in the select.
    b.column(u"remi_desc"_s, u"char(150)"_s).band(u"header"_s).at(330, 120, 2400, 64).font(u"Tahoma"_s, 10, 700);
    b.line(u"l_cabecera"_s, 20, 320, 3350, 320).band(u"header"_s);
    int x = 20;
    // Works like the grid's helper, with a gap of 20, but the caption is a text of its own in the
    // header band: at y 250 and 64 high it ends at 314, just above the rule at 320.
    const auto add = [&](const QString &name, const QString &type, const QString &caption, int width) {
        rt::ColumnBuilder column = b.column(name, type);
        column.at(x, 2, width, 64);
        b.text(name + u"_t"_s, caption).band(u"header"_s).at(x, 250, width, 64).font(u"Tahoma"_s, 10, 700);
        x += width + 20;
        return column;
    };
    add(u"guia"_s, u"char(13)"_s, u"Guía"_s, 560);
    add(u"fec_rec"_s, u"date"_s, u"Recepción"_s, 460).format(u"dd/mm/yyyy"_s);
    add(u"descripcion"_s, u"char(150)"_s, u"Destino"_s, 1100);
    add(u"peso"_s, u"decimal(3)"_s, u"Peso kg"_s, 480).format(u"#,##0.000"_s).alignment(rt::Alignment::Right);
    add(u"total"_s, u"decimal(2)"_s, u"Total US$"_s, 560).format(u"#,##0.00"_s).alignment(rt::Alignment::Right);
    b.line(u"l_pie"_s, 20, 4, 3350, 4).band(u"footer"_s);
    b.text(u"pie_t"_s, u"Guías en la página:"_s).band(u"footer"_s).at(20, 14, 700, 64);
    // Counts the rows of the current page only, whereas the sum in the summary band runs over all
    // rows.
    b.compute(u"guias_pagina"_s, u"count(guia for page)"_s).band(u"footer"_s).at(740, 14, 300, 64);
    b.text(u"resumen_t"_s, u"Total general:"_s).band(u"summary"_s).at(1780, 20, 700, 64).font(u"Tahoma"_s, 10, 700);
    b.compute(u"total_general"_s, u"sum(total for all)"_s).format(u"#,##0.00"_s).band(u"summary"_s)
        .at(2740, 20, 560, 64).alignment(rt::Alignment::Right).font(u"Tahoma"_s, 10, 700);
    rt::registerDataObject(b.build());
}

} // namespace

// The program calls this before it builds the window, whose constructor picks these objects by
// name.
void registerGalleryObjects()
{
    registerCountries();
    registerWaybillGrid();
    registerWaybillForm();
    registerWaybillReport();
}

} // namespace gallery
