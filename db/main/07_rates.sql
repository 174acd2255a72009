-- Rate and reference tables: export and import tariffs by zone, fuel-surcharge and insurance
-- periods, shipment types and currencies.
--
-- Type choices used throughout:
--   whole-number codes and zones (decimal with no places)  numeric(10, 0)
--   prices and amounts                                     numeric(12, 2)
--   percentages (entered through the mask 00.00)           numeric(5, 2)
--   weights and step lengths in kilograms                  numeric(12, 3)
-- Country codes are 5 characters here, as the rate forms declare them.
-- No foreign keys: zones, shipment types and currencies are deleted with plain DELETEs while
-- rows still name them, and country and city codes are typed freely into the import grids.

-- Export tariff zones.
CREATE TABLE IF NOT EXISTS zonas_exportacion (
    zona        numeric(10, 0) PRIMARY KEY,
    descripcion varchar(150)
);

-- Destination countries of an export zone; todas 'S' puts every city of the country in it.
CREATE TABLE IF NOT EXISTS destinos_pais_exportacion (
    pais  varchar(5),
    todas varchar(1),
    zona  numeric(10, 0),
    PRIMARY KEY (pais, zona)
);

-- The rate form lists a zone's countries.
CREATE INDEX IF NOT EXISTS destinos_pais_exportacion_zona_idx
    ON destinos_pais_exportacion (zona);

-- Destination cities of an export zone; a city row wins over its country's whole-country row.
CREATE TABLE IF NOT EXISTS destinos_ciudad_exportacion (
    pais   varchar(5),
    ciudad numeric(10, 0),
    zona   numeric(10, 0),
    PRIMARY KEY (pais, ciudad, zona)
);

CREATE INDEX IF NOT EXISTS destinos_ciudad_exportacion_zona_idx
    ON destinos_ciudad_exportacion (zona);

-- Export price of one weight, per zone and shipment type.
CREATE TABLE IF NOT EXISTS tarifas_exportacion (
    zona   numeric(10, 0),
    tipo   numeric(10, 0),
    peso   numeric(12, 3),
    precio numeric(12, 2),
    PRIMARY KEY (zona, tipo, peso)
);

-- Excess step per zone and shipment type: adicional per frecuencia kg beyond the top weight.
CREATE TABLE IF NOT EXISTS excedentes_exportacion (
    zona       numeric(10, 0),
    tipo       numeric(10, 0),
    adicional  numeric(12, 2),
    frecuencia numeric(12, 3),
    PRIMARY KEY (zona, tipo)
);

-- Import tariff zones.
CREATE TABLE IF NOT EXISTS zonas_importacion (
    zona        numeric(10, 0) PRIMARY KEY,
    descripcion varchar(150)
);

-- Origin countries of an import zone; todas 'S' puts every city of the country in it.
CREATE TABLE IF NOT EXISTS origen_pais_importacion (
    zona  numeric(10, 0),
    pais  varchar(5),
    todas varchar(1),
    PRIMARY KEY (zona, pais)
);

-- The charge computation finds an origin country's zone by country.
CREATE INDEX IF NOT EXISTS origen_pais_importacion_pais_idx
    ON origen_pais_importacion (pais);

-- Origin cities of an import zone.
CREATE TABLE IF NOT EXISTS origen_ciudad_importacion (
    zona   numeric(10, 0),
    pais   varchar(5),
    ciudad numeric(10, 0),
    PRIMARY KEY (zona, pais, ciudad)
);

-- The charge computation finds an origin city's zone by country and city.
CREATE INDEX IF NOT EXISTS origen_ciudad_importacion_pais_ciudad_idx
    ON origen_ciudad_importacion (pais, ciudad);

-- Import price of one weight, per zone (imports have no shipment type).
CREATE TABLE IF NOT EXISTS tarifas_importacion (
    zona   numeric(10, 0),
    peso   numeric(12, 3),
    precio numeric(12, 2),
    PRIMARY KEY (zona, peso)
);

-- Fuel-surcharge percentage in force from desde to hasta, both days included.
CREATE TABLE IF NOT EXISTS fuel_int (
    fuel  numeric(10, 0) PRIMARY KEY,
    valor numeric(5, 2),
    desde date,
    hasta date
);

-- A date's percentage is that of the period holding it, else of the latest period ended before it.
CREATE INDEX IF NOT EXISTS fuel_int_periodo_idx ON fuel_int (hasta, desde);

-- Insurance percentage in force from desde to hasta, both days included.
CREATE TABLE IF NOT EXISTS seguros_int (
    -- The form and the browse both declare six decimal places for the key; the program only
    -- ever writes whole record numbers into it, which this holds.
    seguro numeric(16, 6) PRIMARY KEY,
    valor  numeric(5, 2),
    desde  date,
    hasta  date
);

CREATE INDEX IF NOT EXISTS seguros_int_periodo_idx ON seguros_int (hasta, desde);

-- Shipment types; lists show the short code sigla in place of the number.
CREATE TABLE IF NOT EXISTS tipo_envio_int (
    tipo        numeric(10, 0) PRIMARY KEY,
    descripcion varchar(80),
    sigla       varchar(4),
    observacion varchar(300)
);

-- Currencies; lists show the symbol in place of the number.
CREATE TABLE IF NOT EXISTS monedas (
    moneda      numeric(10, 0) PRIMARY KEY,
    simbolo     varchar(5),
    descripcion varchar(50)
);
