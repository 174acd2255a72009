-- Application shell tables: user types and the back-office connection parameters.

-- Type code of each database user (set up outside the program), deciding button rights.
CREATE TABLE IF NOT EXISTS usuarios (
    -- Keyed by the login name the menu window looks up; a database role name has at most
    -- 63 characters.
    usuario varchar(63) PRIMARY KEY,
    tipo    varchar(1)                -- one-character codes, compared exactly
);

-- Connection parameters of the back-office database; the program reads the row cod = 1.
CREATE TABLE IF NOT EXISTS ravo_param (
    cod       integer PRIMARY KEY,  -- the only column the program selects by
    puerto    varchar(10),
    servidor  varchar(150),
    driver    varchar(150),
    engine    varchar(150),
    basedatos varchar(150),
    usuario   varchar(100),
    clave     varchar(100)
);

-- Points at the back-office data source "ravo" on the local server. The password (clave) is
-- left empty on purpose: no password is ever shipped in the schema; the set-up script writes
-- the installation's own one, or the data source supplies it. Empty rather than null, because
-- the connect text is built by concatenation and a null would void the whole text.
INSERT INTO ravo_param (cod, puerto, servidor, driver, engine, basedatos, usuario, clave)
VALUES (1, '5432', '127.0.0.1', 'PostgreSQL Unicode', 'ravo', 'ravo', 'admin', '')
ON CONFLICT DO NOTHING;
