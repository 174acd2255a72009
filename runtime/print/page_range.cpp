/*
 * Parses a typed page list into inclusive spans and tests page numbers against them. No spans
 * means no limit.
 */
#include "runtime/print/page_range.h"

#include <QRegularExpression>

namespace rt::print {

std::optional<PageRange> PageRange::parse(const QString &text)
{
    PageRange range;
    if (text.trimmed().isEmpty())
        return range;
    // At most nine digits, so toInt cannot overflow.
    static const QRegularExpression span(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9})\\s*)?$"));
    // Empty parts are kept by the split, so "1," yields an empty item that fails the match.
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = span.match(item);
        if (!m.hasMatch())
            return std::nullopt;
        const int first = m.captured(1).toInt();
        const int last = m.hasCaptured(2) ? m.captured(2).toInt() : first;
        if (first < 1 || last < first)
            return std::nullopt;
        range.m_spans.emplace_back(first, last);
    }
    return range;
}

bool PageRange::contains(int page) const
{
    if (m_spans.empty())
        return page >= 1;
    for (const auto &[first, last] : m_spans) {
        if (page >= first && page <= last)
            return true;
    }
    return false;
}

std::vector<int> PageRange::pagesOf(int pageCount, PageInclusion inclusion) const
{
    std::vector<int> pages;
    // Walking pages rather than spans sorts them and drops duplicates: "3,1-3" gives 1, 2, 3.
    for (int page = 1; page <= pageCount; ++page) {
        if (!contains(page))
            continue;
        if ((inclusion == PageInclusion::Even && page % 2 != 0) || (inclusion == PageInclusion::Odd && page % 2 == 0))
            continue;
        pages.push_back(page);
    }
    return pages;
}

} // namespace rt::print
