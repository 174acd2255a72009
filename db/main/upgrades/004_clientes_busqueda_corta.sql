-- The customer search of one or two letters that few names hold: each customer's letters and
-- pairs of letters and their index (14_customer_search.sql); a database made before had neither.
-- The new column is filled for every customer as it is added.
CREATE OR REPLACE FUNCTION gramas_de_texto(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT coalesce(array_agg(DISTINCT g.grama), '{}')
    FROM generate_series(1, length(texto)) AS i,
         LATERAL (VALUES (substr(texto, i, 1)), (substr(texto, i, 2))) AS g (grama)
$$;

CREATE OR REPLACE FUNCTION gramas_de_texto_buscado(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT CASE WHEN texto !~ '[%_\\]' AND length(buscado) BETWEEN 1 AND 2 THEN ARRAY[buscado] END
    FROM (SELECT substr(patron, 2, length(patron) - 2) AS buscado
          FROM (SELECT lower('%' || texto || '%') AS patron) AS p) AS b
$$;

ALTER TABLE clientes ADD COLUMN IF NOT EXISTS descripcion_gramas text[]
    GENERATED ALWAYS AS (gramas_de_texto(lower(descripcion))) STORED;
CREATE INDEX IF NOT EXISTS clientes_descripcion_gramas ON clientes USING gin (descripcion_gramas);
-- The planner chooses between that index and the walk of the list by the new column's
-- statistics: they are gathered now rather than when enough customers have changed.
ANALYZE clientes;
