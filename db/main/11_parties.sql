-- Recipients abroad, agents abroad with their zones, and staff members.
-- Whole-number codes are numeric(10,0): they hold every value the program's 32-bit longs carry.

-- Recipients abroad.
CREATE TABLE IF NOT EXISTS destinatarios_int (
    destinatario numeric(10,0) PRIMARY KEY,
    nombres      varchar(75),
    apellidos    varchar(75),
    -- Composed "apellidos, nombres", cut to this width by the recipient form.
    descripcion  varchar(150),
    direccion    varchar(75),
    mail         varchar(75),
    telefono     varchar(15),
    pais         varchar(3),
    -- The city number of ciudades_int, held as text.
    ciudad       varchar(3)
);

-- Agents abroad to whom waybills are handed.
CREATE TABLE IF NOT EXISTS agentes_int (
    agente      numeric(10,0) PRIMARY KEY,
    descripcion varchar(100)
);

-- General zones an agent serves; deleting an agent or a zone leaves these rows in place.
CREATE TABLE IF NOT EXISTS zonas_x_agentes (
    agente numeric(10,0) NOT NULL,
    zona   numeric(10,0) NOT NULL,
    PRIMARY KEY (agente, zona)
);

-- Staff members (messengers) named on waybills; no window maintains this list.
CREATE TABLE IF NOT EXISTS funcionarios (
    funcionario numeric(10,0) PRIMARY KEY,
    descripcion varchar(150)
);
