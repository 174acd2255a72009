-- Each country's cities in the country browse's order, each name lower-cased as well, for the
-- walk of its first screen (08_geography.sql).
CREATE INDEX IF NOT EXISTS ciudades_int_en_orden_del_listado
    ON ciudades_int (pais, descripcion, ciudad, lower(descripcion));
