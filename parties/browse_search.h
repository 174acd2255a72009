#pragma once

#include <QString>

namespace rt {
class DataGrid;
}

// The type-ahead filters of the recipient and agent browses: each box keeps the rows whose
// column begins with the typed text, capitals and small letters alike. The text enters the
// filter as a quoted value, so an apostrophe is plain text, while % and _ keep their pattern
// meaning (any run of characters, any one character). An empty box filters nothing.
QString recipientFilter(const QString &nombres, const QString &apellidos);
QString agentFilter(const QString &descripcion);
