#pragma once

#include <QCollatorSortKey>
#include <QStringView>

namespace rt {

// The order in which a Spanish reader looks texts up, for every sort the user sees: letters
// first without regard to accents or case ("Báez" next to "Baez", "alvarez" before "Zapata"),
// "ñ" as its own letter after "n"; accents, then case, only break ties.
int compareTextsForSort(QStringView a, QStringView b);

// A key that orders as compareTextsForSort when many texts are sorted: made once per text,
// compared fast.
QCollatorSortKey textSortKey(QStringView text);

} // namespace rt
