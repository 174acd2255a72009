-- Contacts of customers.
-- Whole-number codes are numeric(10,0): they hold every value the program's 32-bit longs carry.

-- People of a customer, numbered within the customer; deleting a customer leaves them in place.
CREATE TABLE IF NOT EXISTS contactos (
    clientes     numeric(10,0) NOT NULL,
    contacto     numeric(10,0) NOT NULL,
    -- 74 + ", " + 74 keeps the composed descripcion within its 150 characters.
    nombres      varchar(74),
    apellidos    varchar(74),
    -- The waybill copies descripcion, telefono, direccion and empresa into consignee fields
    -- of 150, 30, 150 and 150 characters.
    descripcion  varchar(150),
    direccion    varchar(150),
    telefono     varchar(30),
    departamento numeric(10,0),
    ciudad       numeric(10,0),
    facturar     varchar(1),
    empresa      varchar(150),
    PRIMARY KEY (clientes, contacto)
);
