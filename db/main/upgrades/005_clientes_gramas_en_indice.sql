-- The letters and pairs of letters of the customers' names move from a stored column into the
-- index on their expression (14_customer_search.sql): the table reads as narrow as before them,
-- and the planner is told what the function costs a name. The rows keep the dropped column's
-- room until they are next written.
DROP INDEX IF EXISTS clientes_descripcion_gramas;
ALTER TABLE clientes DROP COLUMN IF EXISTS descripcion_gramas;
CREATE OR REPLACE FUNCTION gramas_de_texto(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE COST 1000
AS $$
    SELECT coalesce(array_agg(DISTINCT g.grama), '{}')
    FROM generate_series(1, length(texto)) AS i,
         LATERAL (VALUES (substr(texto, i, 1)), (substr(texto, i, 2))) AS g (grama)
$$;
CREATE INDEX IF NOT EXISTS clientes_gramas_descripcion ON clientes USING gin (gramas_de_texto(lower(descripcion)));
ANALYZE clientes;
