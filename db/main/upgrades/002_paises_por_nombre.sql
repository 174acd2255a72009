-- Countries in name order for the country browse (08_geography.sql).
CREATE INDEX IF NOT EXISTS paises_descripcion ON paises (descripcion);
