-- The customer browse's first screen costs the read of a text read by its trigrams by how many
-- names hold them (14_customer_search.sql). It counted them among the statistics' histogram of
-- the names, a hundred names at even steps of the name order, which told a share of 2 % anywhere
-- from 1 to 4 %, and saw all or none of the names that lie at such steps: the walk before the
-- read ran up to twice as far as the read costs, or the whole list. They are now counted in a
-- sample of one customer in 32, kept by the server with each name's trigrams in an index of its
-- own, and no further than the share whose read costs the whole list's walk (a new argument).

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

DROP FUNCTION IF EXISTS texto_en_la_muestra_de_clientes(text);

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

DROP FUNCTION IF EXISTS nombres_de_muestra_de_clientes();
