/*
 * Maps paper codes to Qt page sizes and display names through one table whose positions are the
 * codes. Both public functions check the code against the table's bounds before they index it.
 * Page sizes start at code 1, while names exist from 0 on.
 */
#include "runtime/print/paper_sizes.h"

#include <array>

#include <QSizeF>

namespace rt::print {

namespace {

// The dimensions and unit are read only when id is Custom.
struct Paper
{
    const char *name;
    QPageSize::PageSizeId id;   // Custom: the size below
    double width = 0;
    double height = 0;
    QPageSize::Unit unit = QPageSize::Millimeter;
};

// Indexed by code. Sizes that Qt has no name for are given by their dimensions.
const std::array<Paper, 42> &papers()
{
    using P = QPageSize;
    // An entry's position is its code, so an entry inserted or removed in the middle would shift
    // the codes after it. A4 sits at 9, for example, and Folio at 14.
    static const std::array<Paper, 42> table = {{
        {"Default paper size for the printer", P::Custom},
        {"Letter 8 1/2 x 11 in", P::Letter},
        {"LetterSmall 8 1/2 x 11in", P::Letter},
        {"Tabloid 17 x 11 inches", P::Tabloid},
        {"Ledger 17 x 11 in", P::Ledger},
        {"Legal 8 1/2 x 14 in", P::Legal},
        {"Statement 5 1/2 x 8 1/2 in", P::Statement},
        {"Executive 7 1/4 x 10 1/2 in", P::ExecutiveStandard},
        {"A3 297 x 420 mm", P::A3},
        {"A4 210 x 297 mm", P::A4},
        {"A4 Small 210 x 297 mm", P::A4},
        {"A5 148 x 210 mm", P::A5},
        {"B4 250 x 354 mm", P::Custom, 250, 354},
        {"B5 182 x 257 mm", P::JisB5},
        {"Folio 8 1/2 x 13 in", P::Custom, 8.5, 13, P::Inch},
        {"Quarto 215 x 275mm", P::Quarto},
        {"10x14 in", P::Imperial10x14},
        {"11x17 in", P::Custom, 11, 17, P::Inch},
        {"Note 8 1/2 x 11 in", P::Note},
        {"Envelope #9 3 7/8 x 8 7/8", P::Envelope9},
        {"Envelope #10 4 1/8 x 9 1/2", P::Envelope10},
        {"Envelope #11 4 1/2 x 10 3/8", P::Envelope11},
        {"Envelope #12  4 x 11 1/276", P::Envelope12},
        {"Envelope #14 5 x 11 1/2", P::Envelope14},
        {"C size sheet", P::AnsiC},
        {"D size sheet", P::AnsiD},
        {"E size sheet", P::AnsiE},
        {"Envelope DL 110 x 220mm", P::EnvelopeDL},
        {"Envelope C5 162 x 229 mm", P::EnvelopeC5},
        {"Envelope C3  324 x 458 mm", P::EnvelopeC3},
        {"Envelope C4  229 x 324 mm", P::EnvelopeC4},
        {"Envelope C6  114 x 162 mm", P::EnvelopeC6},
        {"Envelope C65 114 x 229 mm", P::EnvelopeC65},
        {"Envelope B4  250 x 353 mm", P::EnvelopeB4},
        {"Envelope B5  176 x 250 mm", P::EnvelopeB5},
        {"Envelope B6  176 x 125 mm", P::Custom, 176, 125},
        {"Envelope 110 x 230 mm", P::EnvelopeItalian},
        {"Envelope Monarch 3.875 x 7.5 in", P::EnvelopeMonarch},
        {"6 3/4 Envelope 3 5/8 x 6 1/2 in", P::EnvelopePersonal},
        {"US Std Fanfold 14 7/8 x 11 in", P::FanFoldUS},
        {"German Std Fanfold 8 1/2 x 12 in", P::FanFoldGerman},
        {"German Legal Fanfold 8 1/2 x 13 in", P::FanFoldGermanLegal},
    }};
    return table;
}

// The bounds follow from the table's size, 0 to 41.
bool isKnown(int code)
{
    return code >= 0 && code < int(papers().size());
}

} // namespace

std::optional<QPageSize> pageSizeOfPaperCode(int code)
{
    // Code 0 is known but has no dimensions, so it must not reach the Custom branch below.
    if (code < 1 || !isKnown(code))
        return std::nullopt;
    const Paper &p = papers()[std::size_t(code)];
    if (p.id != QPageSize::Custom)
        return QPageSize(p.id);
    // Code 14 becomes 8.5 by 13 inches under its table name. ExactMatch keeps Qt from swapping the
    // dimensions for a standard size that is merely close.
    return QPageSize(QSizeF(p.width, p.height), p.unit, QString::fromLatin1(p.name), QPageSize::ExactMatch);
}

QString paperName(int code)
{
    // Unlike the page size, the name also exists for code 0.
    return isKnown(code) ? QString::fromLatin1(papers()[std::size_t(code)].name) : QStringLiteral("Desconocido!!??");
}

} // namespace rt::print
