-- The customer browse finds customers by part of their name (descripcion ILIKE '%text%', listed
-- by descripcion then number). Its first screen is read apart (customers/customer_dataobjects.cpp),
-- by two ways that take turns, weighed by what each costs in time:
-- - walking the names of the list's order through this index, which holds every column the browse
--   lists, in the browse's order, and each name lower-cased: ILIKE lower-cases both sides and
--   compares them as LIKE does, so LIKE on the lower-cased name matches the same names without
--   lower-casing each one again; each walk goes on past the names walked before it;
-- - reading the names that hold the text through an index (three letters or more: the trigram
--   index of 09_customers.sql; one or two: the letters and pairs below), once, on from where the
--   last read stopped, and sorting the screen out of them.
-- The first names are walked first; then each step spends what both ways spent before it, so the
-- way that did not answer spent about as much as the one that did, wherever the matches lie. A
-- text whose words are all shorter than three letters gives the trigram index nothing selective:
-- its read is costed as the whole table's, and the walk leads; so it does for a text the
-- statistics' sample of names shows, its read costed by the matches the sample counts.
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

-- A sample of the customers, one in 32 by the hash of the number, with each name's trigrams: how
-- many of its names hold a searched text's trigrams tells how many names the trigram index hands
-- on for it, before any read (texto_en_la_muestra_de_clientes()). The statistics' own sample of
-- names, the histogram's hundred, told a share of 2 % anywhere from 1 to 4 %, and it is taken at
-- even steps of the name order, so names that lie at such steps were all seen or none. The
-- server keeps this one as the names change: the index's function runs only for the sampled
-- names, one in 32 of those written. Each goes straight into the index, not first into a list of
-- pending entries that every count would read whole (6 ms after 2,000 renames).
CREATE INDEX IF NOT EXISTS clientes_trigramas_de_la_muestra ON clientes USING gin (trigramas_de_nombre(descripcion))
    WITH (fastupdate = off) WHERE (hash_numeric(clientes) & 31) = 0;

-- A sample of the list itself, one customer in 16 by the hash of the number, in the list's order,
-- each name lower-cased beside it as in the list's own index: a text whose read costs less than
-- walking the whole list is looked for among the sampled names before the walk that leads its
-- read (texto_antes_en_la_muestra_de_clientes()).
CREATE INDEX IF NOT EXISTS clientes_muestra_del_listado
    ON clientes (descripcion, clientes, lower(descripcion)) WHERE (hash_numeric(clientes) & 15) = 0;

-- Whether one of the sampled names among the first `recorrido` names of the list holds the text,
-- as the walk compares them: a sixteenth of those names walked, through the sample's index. Where
-- none does, a walk of them would most likely end without a screen, and the browse reads at once
-- rather than first walk as far as the read costs: a screen's hundred names all lie outside the
-- sample once in 600 texts so placed. Where one does, the walk goes first, as far as before.
CREATE OR REPLACE FUNCTION texto_antes_en_la_muestra_de_clientes(texto text, recorrido double precision)
    RETURNS boolean
    LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    RETURN EXISTS (SELECT FROM (SELECT lower(c.descripcion) AS minusculas FROM public.clientes AS c
                                WHERE (hash_numeric(c.clientes) & 15) = 0
                                ORDER BY c.descripcion, c.clientes LIMIT ceil(recorrido / 16)) AS m
                   WHERE m.minusculas LIKE lower('%' || texto || '%'));
END
$$;

-- The share of the customers' names that hold a letter or pair, from the statistics ANALYZE
-- gathers for the letters index from a sample of thousands of names, which list every letter and
-- pair but the rare ones; null where there are none (never analyzed). An index's statistics are
-- shown to its table's owner only, not to the office staff who search: this reads them with the
-- owner's rights, and tells nothing but how common a letter or pair is. Only those who may read
-- the customers may call it (the staff's rights, db/rights/main/staff.sql).
CREATE OR REPLACE FUNCTION parte_de_los_nombres_de_clientes(grama text) RETURNS double precision
    LANGUAGE plpgsql STABLE PARALLEL SAFE SECURITY DEFINER
    SET search_path = pg_catalog, public
    SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    -- after the listed frequencies come the least of them, the greatest, and that of nulls
    RETURN (SELECT coalesce((SELECT e.frecuencia
                             FROM unnest(s.most_common_elems::text::text[], s.most_common_elem_freqs)
                                 AS e (elemento, frecuencia)
                             WHERE e.elemento = grama),
                            s.most_common_elem_freqs[cardinality(s.most_common_elems) + 1] / 2)
            FROM pg_catalog.pg_stats AS s
            WHERE s.schemaname = 'public' AND s.tablename = 'clientes_gramas_descripcion');
END
$$;
REVOKE ALL ON FUNCTION parte_de_los_nombres_de_clientes(text) FROM PUBLIC;

-- What the statistics tell of a searched text before any read, for the customer browse's first
-- screen to cost its read (customers/customer_dataobjects.cpp):
-- - the names the table holds, as the statistics last counted them;
-- - whether the text is read by its letters and pairs (gramas_de_texto_buscado());
-- - whether its read can be selective: by its letters, or a word of three letters or more (a text
--   of shorter words gives the trigram index no trigram or only common ones);
-- - the share of the names its read looks at, where the statistics tell it well enough to cost the
--   read up front, null elsewhere:
--   - a letter or pair: its share in the statistics of the letters index
--     (parte_de_los_nombres_de_clientes()), gathered from a sample of thousands of names, which
--     list every letter and pair but the rare ones; one they do not list is held by fewer names
--     than the least listed, from none to that many, and is costed as half of it, as the server's
--     planner costs it: a read of a couple of thousand names at most, which the walk then leads;
--   - a text read by its trigrams: the share of the names that hold every trigram it asks for
--     (trigramas_de_texto_buscado()), counted in the sample above through its index, where one
--     sampled name or more does. The trigram index hands on all of them and the read rechecks
--     each, so where most of them do not hold the text (its trigrams common, its words in an
--     uncommon order) a read costed by the matches it keeps would take a step for a few times
--     what it weighs. The share is of the names the statistics last counted, so that share of
--     them is the sample's count of its live names times 32, however far the table has grown
--     since it was last analyzed.
--   The count stops at `parte_que_basta`, the share whose read costs as much as walking the whole
--   list: the walk goes no further for a greater one, and a common text's count would go through
--   thousands of sampled names.
-- Its statements are planned once a session, whatever the text, not at every search as the
-- browse's statement is: the sample is counted through its own index for any text.
CREATE OR REPLACE FUNCTION texto_en_la_muestra_de_clientes(texto text, parte_que_basta double precision,
                                                           OUT nombres_en_la_tabla double precision,
                                                           OUT por_letras boolean, OUT selectiva boolean,
                                                           OUT parte double precision)
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[];
    vistos bigint;
BEGIN
    nombres_en_la_tabla := (SELECT greatest(c.reltuples, 0) FROM pg_catalog.pg_class AS c
                            WHERE c.oid = 'public.clientes'::regclass);
    por_letras := gramas IS NOT NULL;
    selectiva := por_letras OR (SELECT coalesce(max(length(w)), 0)
                                FROM regexp_split_to_table(lower(texto), '[^[:alnum:]]+') AS w) >= 3;
    IF por_letras THEN
        parte := public.parte_de_los_nombres_de_clientes(gramas[1]);
        RETURN;
    ELSIF NOT selectiva THEN
        RETURN;   -- its read is costed as the whole table's
    ELSIF nombres_en_la_tabla = 0 THEN
        RETURN;   -- never counted: the sample's count tells no share of it
    END IF;
    trigramas := public.trigramas_de_texto_buscado(texto);
    -- two statements: a filter on the scan of the trigrams' names would fetch each of them from
    -- the table, where the count alone takes them from the index
    IF trigramas IS NULL THEN   -- a wildcard: the sampled names compared with the text one by one
        SELECT count(*) INTO vistos
          FROM (SELECT FROM public.clientes AS c
                WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> '{}'
                  AND lower(c.descripcion) LIKE lower('%' || texto || '%')
                LIMIT ceil(parte_que_basta * nombres_en_la_tabla / 32) + 1) AS muestra;
    ELSE
        SELECT count(*) INTO vistos
          FROM (SELECT FROM public.clientes AS c
                WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas
                LIMIT ceil(parte_que_basta * nombres_en_la_tabla / 32) + 1) AS muestra;
    END IF;
    IF vistos >= 1 THEN
        parte := least(vistos * 32 / nombres_en_la_tabla, 1);
    END IF;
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
