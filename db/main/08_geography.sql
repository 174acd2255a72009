-- Countries, cities, localities and general zones.
-- Whole-number codes are numeric(10,0): they hold every value the program's 32-bit longs carry.
-- Country codes are text: up to five characters in paises, three in every table that refers to one.
-- Zone and zone-detail rows refer to countries, cities and zones by value only: those are removed
-- with plain deletes while such rows still name them. A locality belongs to its city (below).

CREATE EXTENSION IF NOT EXISTS pg_trgm;

-- Countries.
CREATE TABLE IF NOT EXISTS paises (
    pais        varchar(5) PRIMARY KEY,
    -- The country form accepts 75 characters; other readers declare 150.
    descripcion varchar(150)
);

-- The country browse searches names with ilike '%text%'.
CREATE INDEX IF NOT EXISTS paises_descripcion_trgm
    ON paises USING gin (descripcion gin_trgm_ops);
-- The country browse lists by country name, then city name: countries read in name order let the
-- server sort one country's cities at a time and send the first screen at once.
CREATE INDEX IF NOT EXISTS paises_descripcion
    ON paises (descripcion);

-- Cities of a country; a city number is unique only within its country.
CREATE TABLE IF NOT EXISTS ciudades_int (
    -- A country is deleted only once none of its cities is left.
    pais        varchar(3)    NOT NULL REFERENCES paises (pais),
    ciudad      numeric(10,0) NOT NULL,
    -- The country form writes at most 75 characters; lists and reports read it as 150.
    descripcion varchar(75),
    PRIMARY KEY (pais, ciudad)
);

-- The country browse searches city names with ilike '%text%'.
CREATE INDEX IF NOT EXISTS ciudades_int_descripcion_trgm
    ON ciudades_int USING gin (descripcion gin_trgm_ops);
-- The waybill browse matches city names by prefix (like 'text%').
CREATE INDEX IF NOT EXISTS ciudades_int_descripcion_prefix
    ON ciudades_int (descripcion varchar_pattern_ops);
-- The country browse walks each country's cities in the list's order for its first screen, each
-- name lower-cased as well: the walk compares the name without lower-casing it again.
CREATE INDEX IF NOT EXISTS ciudades_int_en_orden_del_listado
    ON ciudades_int (pais, descripcion, ciudad, lower(descripcion));

-- Localities of a city.
CREATE TABLE IF NOT EXISTS localidades_int (
    -- Stored as the country's text code, as the country list delivers it: a number would lose
    -- the leading zeros of codes such as 007 and could not hold letters.
    pais        varchar(3)    NOT NULL,
    ciudad      numeric(10,0) NOT NULL,
    localidad   numeric(10,0) NOT NULL,
    descripcion varchar(75),
    PRIMARY KEY (pais, ciudad, localidad),
    -- A city's delete (the country browse, a city removed in the country form) takes its
    -- localities, those another user is saving at that moment included; none is stored under a
    -- city that is gone.
    CONSTRAINT localidades_int_ciudad_fkey FOREIGN KEY (pais, ciudad)
        REFERENCES ciudades_int (pais, ciudad) ON DELETE CASCADE
);

-- General zones.
CREATE TABLE IF NOT EXISTS zonas_int (
    zona        numeric(10,0) PRIMARY KEY,
    descripcion varchar(50),
    moneda      numeric(10,0)
);

-- Countries of a general zone; resto 'N' means only the cities listed in ciudades_x_zonas.
CREATE TABLE IF NOT EXISTS paises_x_zonas (
    pais  varchar(3)    NOT NULL,
    zona  numeric(10,0) NOT NULL,
    resto varchar(1),
    -- Zone first: the zone form and the zone browse look rows up by zone.
    PRIMARY KEY (zona, pais)
);

-- Cities of a general zone within one of its countries; the city number is held as text.
CREATE TABLE IF NOT EXISTS ciudades_x_zonas (
    zona   numeric(10,0) NOT NULL,
    pais   varchar(3)    NOT NULL,
    ciudad varchar(3)    NOT NULL,
    PRIMARY KEY (zona, pais, ciudad)
);

-- Base-and-fraction tariff of a general zone per shipment type.
CREATE TABLE IF NOT EXISTS tarifario_x_zona (
    zona           numeric(10,0) NOT NULL,
    tipo           numeric(10,0) NOT NULL,
    -- Weights in kilograms with three decimals, amounts as money with two; both wider than
    -- the form's entry masks (999.999 and 999.99).
    peso_base      numeric(10,3),
    peso_fraccion  numeric(10,3),
    monto_base     numeric(12,2),
    monto_fraccion numeric(12,2),
    PRIMARY KEY (zona, tipo)
);
