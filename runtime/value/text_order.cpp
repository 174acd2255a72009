#include "runtime/value/text_order.h"

#include "runtime/value/regional.h"

#include <QCollator>

namespace rt {

namespace {

// QCollator keeps per-object state: one per thread.
const QCollator &collator()
{
    thread_local const QCollator spanish = [] {
        QCollator c{QLocale(regional().language)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return spanish;
}

} // namespace

int compareTextsForSort(QStringView a, QStringView b)
{
    const int order = collator().compare(a, b);
    if (order != 0)
        return order < 0 ? -1 : 1;
    // texts the collation holds equal still get one order, as an exact comparison gave them
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

QCollatorSortKey textSortKey(QStringView text)
{
    return collator().sortKey(text.toString());
}

} // namespace rt
