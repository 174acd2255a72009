-- The customer browse finds customers by part of their name (descripcion ILIKE '%text%', listed
-- by descripcion then number). Its first screen is read apart (customers/customer_dataobjects.cpp),
-- by the cheaper of two ways for where the matches lie:
-- - walking the names of the list's order through this index, which holds every column the browse
--   lists, in the browse's order, and each name lower-cased: ILIKE lower-cases both sides and
--   compares them as LIKE does, so LIKE on the lower-cased name matches the same names without
--   lower-casing each one again; each walk goes on past the names walked before it;
-- - reading every name that may hold the text through an index (three letters or more: the
--   trigram index of 09_customers.sql; one or two: the letters and pairs below) and sorting the
--   screen out of them.
-- The first names are walked first; a text that no screen among them holds has its read costed in
-- a sample of the names (lectura_en_la_muestra_de_clientes()), and the walk goes on as far as half
-- what that read costs before the read answers.
CREATE INDEX IF NOT EXISTS clientes_listado_por_descripcion
    ON clientes (descripcion, clientes, lower(descripcion)) INCLUDE (ruc, telefono, direccion);

-- One or two letters give no trigram. Every letter and every pair of adjacent letters of each
-- name, lower-cased as ILIKE lower-cases them, is in the index below; a name holds such a text
-- exactly when the text is one of them, so the browse finds the names that hold it there
-- (gramas_de_texto_buscado). The index is on the expression, not on a stored column: the table
-- stays as narrow as its own columns, so the server reads fewer pages for the names it finds.
-- GIN answers @> exactly, so the function runs only when a name is written; anywhere else it
-- would run once a name, tens of microseconds each, and its cost says so to the planner.
CREATE OR REPLACE FUNCTION gramas_de_texto(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE COST 1000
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

CREATE INDEX IF NOT EXISTS clientes_gramas_descripcion ON clientes USING gin (gramas_de_texto(lower(descripcion)));

-- The trigrams the trigram index of descripcion (09_customers.sql) looks up for
-- descripcion ILIKE '%' || texto || '%': each word of the text lower-cased, padded with two spaces
-- before it and one after where the text bounds it (a word at the text's very start or end runs
-- on into the name), and cut in threes. Null for a text with a wildcard or an escape. The index
-- hands on every name that holds them all, and the read rechecks each: where the text's trigrams
-- are common and its words meet in an uncommon order ("a, Ana"), most of them do not hold it, and
-- the browse's first screen counts them in the statistics' sample to cost that read.
CREATE OR REPLACE FUNCTION trigramas_de_texto_buscado(texto text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT CASE WHEN texto !~ '[%_\\]' THEN coalesce(array_agg(DISTINCT substr(p.palabra, i, 3)), '{}') END
    FROM (SELECT CASE WHEN w.n > 1 OR texto !~ '^[[:alnum:]]' THEN '  ' ELSE '' END || w.m[1]
                 || CASE WHEN w.n < w.palabras OR texto !~ '[[:alnum:]]$' THEN ' ' ELSE '' END AS palabra
          FROM (SELECT x.m, x.n, count(*) OVER () AS palabras
                FROM regexp_matches(lower(texto), '[[:alnum:]]+', 'g') WITH ORDINALITY AS x (m, n)) AS w) AS p
         CROSS JOIN LATERAL generate_series(1, length(p.palabra) - 2) AS i
$$;

-- The trigrams the trigram index holds of a name, as trigramas_de_texto_buscado() cuts a searched
-- text: each word lower-cased, padded with two spaces before it and one after, cut in threes.
CREATE OR REPLACE FUNCTION trigramas_de_nombre(nombre text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT coalesce(array_agg(DISTINCT substr(p.palabra, i, 3)), '{}')
    FROM (SELECT '  ' || m[1] || ' ' AS palabra FROM regexp_matches(lower(nombre), '[[:alnum:]]+', 'g') AS m) AS p
         CROSS JOIN LATERAL generate_series(1, length(p.palabra) - 2) AS i
$$;

-- A sample of the customers, one in 32 by the hash of the number, with each name's trigrams, and
-- the same sample with each name's letters and pairs: how many of its names hold what a searched
-- text asks of an index tells how many names that index hands on for it, before any read
-- (lectura_en_la_muestra_de_clientes()). The server keeps both as the names change: the
-- indexes' functions run only for the sampled names, one in 32 of those written. Each entry goes
-- straight into the index, not first into a list of pending entries that every count would read
-- whole (6 ms after 2,000 renames). Any login that may read the customers may count them: the
-- statistics ANALYZE gathers for an index are shown to the table's owner only.
CREATE INDEX IF NOT EXISTS clientes_trigramas_de_la_muestra ON clientes USING gin (trigramas_de_nombre(descripcion))
    WITH (fastupdate = off) WHERE (hash_numeric(clientes) & 31) = 0;
CREATE INDEX IF NOT EXISTS clientes_gramas_de_la_muestra ON clientes USING gin (gramas_de_texto(lower(descripcion)))
    WITH (fastupdate = off) WHERE (hash_numeric(clientes) & 31) = 0;

-- What reading every name that may hold a searched text costs, in names walked through the list's
-- order, for the customer browse's first screen to weigh that read against walking on
-- (customers/customer_dataobjects.cpp), counted in the sample above before any read: the sampled
-- names its index hands on (those that hold its letter or pair, or every trigram
-- trigramas_de_texto_buscado() asks for, or for a text with a wildcard those that hold it), 32
-- names each, each costing `nombres_por_letra` or `nombres_por_trigrama` names walked. The read
-- rechecks every name the trigram index hands on, so a text whose trigrams are common costs its
-- read whatever few names hold the text itself. Beside it the names the table holds, as the
-- statistics last counted them. The count stops where the read costs as much as walking the
-- whole list: the walk goes no further for a greater one. Its statements are planned once a
-- session, whatever the text, not at every search as the browse's statement is.
CREATE OR REPLACE FUNCTION lectura_en_la_muestra_de_clientes(texto text, nombres_por_letra double precision,
                                                             nombres_por_trigrama double precision,
                                                             OUT nombres_en_la_tabla double precision,
                                                             OUT lectura double precision)
    LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[] := public.trigramas_de_texto_buscado(texto);
    por_nombre double precision := CASE WHEN gramas IS NOT NULL THEN nombres_por_letra ELSE nombres_por_trigrama END;
    bastan bigint;
    vistos bigint;
BEGIN
    nombres_en_la_tabla := (SELECT greatest(c.reltuples, 0) FROM pg_catalog.pg_class AS c
                            WHERE c.oid = 'public.clientes'::pg_catalog.regclass);
    -- a table never counted: the sample is counted whole
    bastan := CASE WHEN nombres_en_la_tabla > 0 THEN ceil(nombres_en_la_tabla / por_nombre / 32) + 1 END;
    -- one statement each: a filter on the scan of the sample's names would fetch each of them from
    -- the table, where the count alone takes them from the index
    IF gramas IS NOT NULL THEN
        SELECT count(*) INTO vistos
          FROM (SELECT FROM public.clientes AS c
                WHERE (hash_numeric(c.clientes) & 31) = 0
                  AND public.gramas_de_texto(lower(c.descripcion)) @> gramas
                LIMIT bastan) AS muestra;
    ELSIF trigramas IS NOT NULL THEN
        SELECT count(*) INTO vistos
          FROM (SELECT FROM public.clientes AS c
                WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas
                LIMIT bastan) AS muestra;
    ELSE   -- a wildcard: the sampled names compared with the text one by one
        SELECT count(*) INTO vistos
          FROM (SELECT FROM public.clientes AS c
                WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> '{}'
                  AND lower(c.descripcion) LIKE lower('%' || texto || '%')
                LIMIT bastan) AS muestra;
    END IF;
    lectura := vistos * 32 * por_nombre;
END
$$;

-- Searches by contained text go from one letter (most rows) to a whole name (a few rows): a plan
-- kept for the statement fits one or the other, never both, and the runtime keeps its statements
-- prepared. Each execution is planned for its own text.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET plan_cache_mode = force_custom_plan', current_database());
END
$$;
