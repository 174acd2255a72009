-- The index the customer browse walks for its first screen holds each name lower-cased as well
-- (14_customer_search.sql): the walk compares the name without lower-casing it again. It takes
-- the place of the index without it, which nothing else reads.
CREATE INDEX IF NOT EXISTS clientes_listado_por_descripcion
    ON clientes (descripcion, clientes, lower(descripcion)) INCLUDE (ruc, telefono, direccion);
DROP INDEX IF EXISTS clientes_descripcion_listado;
