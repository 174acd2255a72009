#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>

// The zone and country the zone form hands to the window of the cities of a zone.
struct st_zona_pais
{
    std::int32_t zona = 0;
    QString pais;
};

Q_DECLARE_METATYPE(st_zona_pais)
