-- Customers and the domestic department, city and zone lists their forms choose from.
-- Whole-number codes are numeric(10,0): they hold every value the program's 32-bit longs carry.

-- Domestic departments (regions) offered to customers and contacts.
CREATE TABLE IF NOT EXISTS departamentos (
    departamento numeric(10,0) PRIMARY KEY,
    descripcion  varchar(75)
);

-- Domestic cities of a department; the city lists are retrieved by department.
CREATE TABLE IF NOT EXISTS ciudades (
    departamento numeric(10,0) NOT NULL,
    ciudad       numeric(10,0) NOT NULL,
    descripcion  varchar(75),
    PRIMARY KEY (departamento, ciudad)
);

-- Domestic zones offered to customers.
CREATE TABLE IF NOT EXISTS zonas (
    zona        numeric(10,0) PRIMARY KEY,
    descripcion varchar(75)
);

-- Customer accounts.
CREATE TABLE IF NOT EXISTS clientes (
    clientes          numeric(10,0) PRIMARY KEY,
    -- "apellidos, nombres", built by the form; copied into the waybill's 150-character sender name.
    descripcion       varchar(150),
    -- 74 + ", " + 74 keeps the composed descripcion within its 150 characters.
    nombres           varchar(74),
    apellidos         varchar(74),
    ruc               varchar(15),
    -- An identity number typed while ruc is empty is copied into ruc, so it shares ruc's width.
    cedula            varchar(15),
    direccion         varchar(75),
    mail              varchar(75),
    telefono          varchar(15),
    celular           varchar(15),
    departamento      numeric(10,0),
    ciudad            numeric(10,0),
    zona              numeric(10,0),
    tipo              varchar(1),
    estado            varchar(1),
    -- The time of day the customer was entered, as the form stamps it.
    ingreso           time,
    clientes_old      numeric(10,0),
    ven_facturas_cred numeric(10,0),
    -- Credit limit in local currency.
    limite            numeric(15,2),
    -- Whole days by intent, but the column may hold a fraction; the back-office push drops it.
    dias_bloqueo      numeric(10,2),
    iva               varchar(1),
    tipo_facturacion  varchar(1),
    desagregado       varchar(1)
);

-- Customer searches: names by contained text (like/ilike '%text%'), tax numbers by equality and
-- case-insensitive match, identity numbers by equality.
CREATE INDEX IF NOT EXISTS clientes_descripcion_trgm
    ON clientes USING gin (descripcion gin_trgm_ops);
CREATE INDEX IF NOT EXISTS clientes_ruc_prefix
    ON clientes (ruc varchar_pattern_ops);
CREATE INDEX IF NOT EXISTS clientes_ruc_trgm
    ON clientes USING gin (ruc gin_trgm_ops);
CREATE INDEX IF NOT EXISTS clientes_cedula
    ON clientes (cedula);

-- A customer with waybills is never deleted. The test runs once the delete holds the customer's
-- row, and reads afresh: a waybill saved meanwhile under its lock on the customer (the waybill
-- form takes one) is found, so the delete and that save cannot both succeed. The row stays, as
-- when a delete finds nothing; contacts are never touched.
CREATE OR REPLACE FUNCTION clientes_con_guias_quedan() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM guias_internacionales WHERE clientes = OLD.clientes) THEN
        RETURN NULL;
    END IF;
    RETURN OLD;
END
$$;

CREATE OR REPLACE TRIGGER clientes_con_guias_quedan BEFORE DELETE ON clientes
    FOR EACH ROW EXECUTE FUNCTION clientes_con_guias_quedan();
