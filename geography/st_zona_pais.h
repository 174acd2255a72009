#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>

// The zone and country the zone form hands to the window of the cities of a zone.
struct st_zona_pais
{
    // zone numbers are stored with ten digits: a 32-bit number would wrap above 2,147,483,647
    std::int64_t zona = 0;
    QString pais;
};

Q_DECLARE_METATYPE(st_zona_pais)
