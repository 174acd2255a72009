-- Waybill tables: international waybills, their cargo-manifest links and the domestic numbers.
--
-- Type choices used throughout:
--   whole-number codes (decimal with no places)  numeric(10, 0): holds 999999999, the "other city" code
--   money amounts                                 numeric(12, 2)
--   percentages (entered as at most 99.99)        numeric(5, 2)
--   weights in kilograms                          numeric(12, 3): three 9999 cm sides give a
--                                                 volumetric weight of about 2e8 kg
-- No foreign keys: customers, contacts, countries, cities, agents and staff belong to other
-- tables whose rows are deleted with plain DELETEs, the "other city" code 999999999 has no city
-- row, and shipment types can be deleted while waybills still name them.

-- International waybills, one row per waybill number.
CREATE TABLE IF NOT EXISTS guias_internacionales (
    guia                      varchar(13) PRIMARY KEY,
    clientes                  numeric(10, 0),
    contacto                  numeric(10, 0),
    scuenta                   numeric(10, 0),
    destino                   numeric(10, 0),
    funcionario               numeric(10, 0),
    fecha                     date,
    opseguro                  varchar(1),
    seguroporc                numeric(5, 2),
    vdeclarado                numeric(12, 2),
    piezas                    numeric(10, 0),
    peso                      numeric(12, 3),
    observaciones             varchar(200),
    fec_rec                   date,
    hor_rec                   time,
    opotros                   varchar(1),
    otros                     numeric(12, 2),
    otrosdsc                  varchar(100),
    estado                    varchar(1),
    facturado                 varchar(1),
    base                      numeric(12, 2),
    total                     numeric(12, 2),
    suplemento                numeric(12, 2),
    remi_ruc                  varchar(15),
    remi_desc                 varchar(150),
    remi_direccion            varchar(150),
    remi_contacto             varchar(150),
    remi_telefono             varchar(100),
    cons_desc                 varchar(150),
    cons_direccion            varchar(150),
    cons_contacto             varchar(150),
    cons_telefono             varchar(30),
    validado                  varchar(1),
    user_validador            varchar(40),
    fecha_valicion            date,
    factura                   varchar(13),
    agente                    numeric(10, 0),
    ciudad                    numeric(10, 0),
    -- The form declares 3 characters, but the value comes from the country list, whose codes
    -- may be up to 5 characters long: 5 holds every code it can store.
    pais                      varchar(5),
    seguro_op                 varchar(1),
    otros_op                  varchar(1),
    tipo                      numeric(10, 0),
    mcarga                    numeric(10, 0),
    tipo_servicio             varchar(1),
    fec_ent                   date,
    hor_ent                   time,
    resp_ent                  varchar(100),
    fuel_porc                 numeric(5, 2),
    fuel_total                numeric(12, 2),
    guias_agente              varchar(13),
    ciudad_desc               varchar(150),
    seguro_total              numeric(12, 2),
    sucursal_fac              varchar(3),
    pago                      numeric(10, 0),
    facturadomd               varchar(1),
    facturamd                 varchar(13),
    codigo_postal             varchar(10),
    gastos_administrativos_op varchar(1),
    flete_op                  varchar(1),
    gastos_administrativos    numeric(12, 2),
    flete                     numeric(12, 2),
    gastos_exterior_op        varchar(1),
    gastos_exterior           numeric(12, 2),
    m_ancho                   numeric(10, 0),
    m_alto                    numeric(10, 0),
    m_largo                   numeric(10, 0),
    m_peso_volumetrico        numeric(12, 3),
    -- Filled outside the program and shown by the reports as they stand.
    totalexentomd             numeric(12, 2),
    totalgravadomd            numeric(12, 2),
    totalivamd                numeric(12, 2),
    peso_real                 numeric(12, 3),
    peso_vol                  numeric(12, 3)
);

-- The browse matches its text as a prefix of the number, sender, invoice and consignee; a
-- leading wildcard turns it into a contains search on the names. It lists waybills in the order
-- of their numbers' characters (waybills/ww_guias_int.cpp), which this index holds: the waybills
-- a number's first digits match lie together in it, so their first screen is read where they
-- start, whether they are ten or a hundred thousand.
CREATE INDEX IF NOT EXISTS guias_internacionales_guia_prefix_idx
    ON guias_internacionales (guia COLLATE "C");
-- A sender, invoice, consignee or city matches thousands of waybills, listed by number. Each
-- field's index holds a name's waybills in number order, so the browse steps from one name a text
-- begins to the next and reads each name's first screen where it starts, wherever its waybills lie
-- in the number order; the sender's and consignee's hold every column the browse lists, so a text
-- of many names has its matches read and ordered without visiting the table.
CREATE INDEX IF NOT EXISTS guias_internacionales_remi_desc_prefix_idx
    ON guias_internacionales (remi_desc varchar_pattern_ops, guia COLLATE "C") INCLUDE (cons_desc, facturamd, total, pais, ciudad);
CREATE INDEX IF NOT EXISTS guias_internacionales_cons_desc_prefix_idx
    ON guias_internacionales (cons_desc varchar_pattern_ops, guia COLLATE "C") INCLUDE (remi_desc, facturamd, total, pais, ciudad);
CREATE INDEX IF NOT EXISTS guias_internacionales_facturamd_prefix_idx
    ON guias_internacionales (facturamd varchar_pattern_ops, guia COLLATE "C");
CREATE INDEX IF NOT EXISTS guias_internacionales_remi_desc_trgm_idx
    ON guias_internacionales USING gin (remi_desc gin_trgm_ops);
CREATE INDEX IF NOT EXISTS guias_internacionales_cons_desc_trgm_idx
    ON guias_internacionales USING gin (cons_desc gin_trgm_ops);
-- The browse's city branch reaches the waybills of the cities whose name begins with the text,
-- each city's in number order.
CREATE INDEX IF NOT EXISTS guias_internacionales_destino_idx
    ON guias_internacionales (pais, ciudad, guia COLLATE "C") INCLUDE (remi_desc, cons_desc, facturamd, total);
-- The sender rule copies the sender of an earlier waybill with the same tax number.
CREATE INDEX IF NOT EXISTS guias_internacionales_remi_ruc_idx
    ON guias_internacionales (remi_ruc);
-- Reports and the migration select by reception-date range, per customer or per agent;
-- the customer delete counts a customer's waybills.
CREATE INDEX IF NOT EXISTS guias_internacionales_fec_rec_idx
    ON guias_internacionales (fec_rec);
CREATE INDEX IF NOT EXISTS guias_internacionales_clientes_idx
    ON guias_internacionales (clientes, fec_rec);
CREATE INDEX IF NOT EXISTS guias_internacionales_agente_idx
    ON guias_internacionales (agente, fec_rec);

-- Links between waybills and cargo manifests, several per waybill.
CREATE TABLE IF NOT EXISTS guias_detalles (
    -- A waybill may have several rows and detaching it leaves them with no manifest, so
    -- neither (guia) nor (mcarga, guia) is unique: a generated row number is the key. No
    -- foreign key to the waybill, which is deleted while its detached links remain.
    item   integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    guia   varchar(13),
    mcarga numeric(10, 0),  -- manifest number, same type as the waybill's own mcarga
    estado integer          -- link state; 2 once the waybill has been detached
);

CREATE INDEX IF NOT EXISTS guias_detalles_guia_idx ON guias_detalles (guia);

-- Domestic waybill numbers (kept outside this program), which an international one may not reuse.
CREATE TABLE IF NOT EXISTS guias (
    -- The only column read; compared with the 13-character international number.
    guia varchar(13) PRIMARY KEY
);
