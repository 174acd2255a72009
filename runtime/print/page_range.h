#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>

namespace rt::print {

// Which pages of a range print: all of them, or only the even or the odd ones
// (datagrid.print.page.rangeinclude 0, 1, 2).
enum class PageInclusion { All = 0, Even = 1, Odd = 2 };

// The pages a user asks for, as typed: "1,3,5", "4-9", "2,5-7". Page numbers start at 1; an
// empty text means every page.
class PageRange
{
public:
    PageRange() = default;

    // The range a text stands for; none when the text is not a valid range (letters, a zero
    // page, a span whose end comes before its start, a dangling comma or dash).
    static std::optional<PageRange> parse(const QString &text);

    bool isEveryPage() const { return m_spans.empty(); }
    bool contains(int page) const;
    // The pages of 1..pageCount that print, in order, each once.
    std::vector<int> pagesOf(int pageCount, PageInclusion inclusion = PageInclusion::All) const;

private:
    std::vector<std::pair<int, int>> m_spans;   // inclusive first and last page
};

} // namespace rt::print
