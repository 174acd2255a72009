-- The customer browse finds customers by part of their name (descripcion ILIKE '%text%', listed
-- by descripcion then number):
-- - three letters or more: the trigram index of 09_customers.sql finds the rows;
-- - one or two letters give no trigram. Most such texts match most customers: this index holds
--   every column the browse lists, in the browse's order, so the server walks it until a screen
--   is found, without a sort.
CREATE INDEX IF NOT EXISTS clientes_descripcion_listado
    ON clientes (descripcion, clientes) INCLUDE (ruc, telefono, direccion);

-- A text of one or two letters that few names hold ("K", "Qz") would make that walk read every
-- name. Each customer keeps every letter and every pair of adjacent letters of its name, lower-
-- cased as ILIKE lower-cases them; a name holds such a text exactly when the text is one of them,
-- so the browse asks for it there instead (gramas_de_texto_buscado), through the index below
-- when the text is rare, walking the list's order when it is common: the statistics of the
-- letters and pairs tell the planner which.
CREATE OR REPLACE FUNCTION gramas_de_texto(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT coalesce(array_agg(DISTINCT g.grama), '{}')
    FROM generate_series(1, length(texto)) AS i,
         LATERAL (VALUES (substr(texto, i, 1)), (substr(texto, i, 2))) AS g (grama)
$$;

-- What descripcion ILIKE '%' || texto || '%' asks for as one of the name's letters and pairs: the
-- text lower-cased inside the pattern, as ILIKE does it, when that is one or two letters and the
-- text holds no wildcard or escape. Null for any other text, which ILIKE itself then matches.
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

-- Searches by contained text go from one letter (most rows) to a whole name (a few rows): a plan
-- kept for the statement fits one or the other, never both, and the runtime keeps its statements
-- prepared. Each execution is planned for its own text.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET plan_cache_mode = force_custom_plan', current_database());
END
$$;
