-- Start-up tables: the published build per product and the one-row table for server values.
-- Applied first, so it also enables the trigram extension that the name searches of later files use.

CREATE EXTENSION IF NOT EXISTS pg_trgm;

-- Build published per product, checked against the running build at start-up (read only).
CREATE TABLE IF NOT EXISTS versiones (
    item       numeric(10, 0) PRIMARY KEY,  -- whole-number row key, the only key the readers declare
    producto   varchar(20),
    build      numeric(10, 0),               -- whole build number
    archivo    varchar(150),
    servidor   varchar(150),
    usuario    varchar(100),
    cont       varchar(20),                  -- updater's password: never seeded, see below
    directorio varchar(150)
);

-- The build this program reports, so a fresh database lets it start. The updater's location and
-- credentials are left empty: they belong to each installation, never to the schema.
INSERT INTO versiones (item, producto, build)
VALUES (1, 'zemlar', 3011)
ON CONFLICT DO NOTHING;

-- One-row table for selecting server values (current date, user, client address).
CREATE TABLE IF NOT EXISTS dummy (
    -- Nothing reads a column; the key and check keep the table at exactly one row, so those
    -- selects always yield one row.
    id integer PRIMARY KEY DEFAULT 1 CHECK (id = 1)
);

INSERT INTO dummy (id) VALUES (1) ON CONFLICT DO NOTHING;
