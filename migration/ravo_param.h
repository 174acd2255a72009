#pragma once

#include <QString>

#include <optional>

namespace rt { class Transaction; }

// The back-office connection's parameters: the row cod = 1 of ravo_param in the main database.
// Read in this one place by every connection to the back office.
struct RavoParam
{
    QString puerto;
    QString servidor;
    QString driver;
    QString engine;
    QString basedatos;
    QString usuario;
    QString clave;
    // The ODBC data source the back-office transfers connect through.
    QString dsn = QStringLiteral("ravo");
};

struct RavoParamRead
{
    RavoParam param;
    // The driver's text when the row could not be read (the values not read stay empty, the data
    // source keeps its default).
    std::optional<QString> failure;
};

// Reads the row through `sqlca`. A null column counts as empty; an empty data source name as "ravo".
RavoParamRead readRavoParam(rt::Transaction &sqlca);
