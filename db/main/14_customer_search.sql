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
-- a sample of the names at the price per name that first walk took
-- (lectura_de_clientes_medida_en_la_muestra()), and the walk goes on as far as 0.85 of
-- what that read costs before the read answers; where that read costs 0.8 of the whole list's
-- walk or more, the walk goes on to the screen, however far, and the read never answers.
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
-- descripcion ILIKE '%' || texto || '%', drawn from the pattern as that index draws them: each run
-- of letters and digits on its own (an escaped one is a letter like any other), lower-cased,
-- padded with two spaces before it and one after except on a side that touches a wildcard ("%" or
-- "_", which may stand for more of the word), and cut in threes; a run too short for a trigram
-- gives none. Empty when the pattern gives none at all: the index then hands on every name, and
-- the read rechecks each.
CREATE OR REPLACE FUNCTION trigramas_de_texto_buscado(texto text) RETURNS text[]
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $$
DECLARE
    patron text := lower('%' || texto || '%');
    c text;
    palabra text;                     -- the run being read, its padding before it included
    tras_comodin boolean := false;    -- the last character that is no letter was a wildcard
    escapado boolean := false;
    comodin boolean;
    trigramas text[] := '{}';
BEGIN
    FOR i IN 1 .. length(patron) + 1 LOOP
        c := substr(patron, i, 1);    -- empty past the pattern's end, which ends a run as a blank does
        IF c = '\' AND NOT escapado THEN
            escapado := true;
            CONTINUE;
        END IF;
        IF c ~ '^[[:alnum:]]$' THEN
            palabra := coalesce(palabra, CASE WHEN tras_comodin THEN '' ELSE '  ' END) || c;
        ELSE
            comodin := c IN ('%', '_') AND NOT escapado;
            IF palabra IS NOT NULL THEN
                palabra := palabra || CASE WHEN comodin THEN '' ELSE ' ' END;
                trigramas := trigramas || ARRAY(SELECT substr(palabra, n, 3) FROM generate_series(1, length(palabra) - 2) AS n);
                palabra := NULL;
            END IF;
            tras_comodin := comodin;
        END IF;
        escapado := false;
    END LOOP;
    RETURN ARRAY(SELECT DISTINCT t FROM unnest(trigramas) AS t);
END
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
-- (lectura_de_clientes_medida_en_la_muestra()). The server keeps both as the names change: the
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
-- (customers/customer_dataobjects.cpp), a name walked costing `recorrido` milliseconds as the walk
-- of the first names measured it. The read's price is taken on this server as it is now too, not
-- from a constant: the first 128 customers by number, many to a page, are read as the read reads
-- its names, fetched and rechecked, and timed: what a name costs beside its page (customers
-- numbered together were entered together, and lie together). Then the sampled names that its
-- index would hand on for the text (those that hold its letter or pair, or every trigram
-- trigramas_de_texto_buscado() draws from it): the first 128 read alike and timed, each on a page
-- of its own, what a name costs a read of few names; then all of them counted, 32 names a sampled
-- name, in a pass that reads no column (rechecking a name costs more than fetching it), only as
-- far as the read costs `basta` names walked at the price of names beside their page, the least a
-- name read costs: a count cut there prices the read at `basta` at least, past which the walk goes
-- no further, whatever the rest; where the 128 timed already price it past `basta`, nothing is
-- counted (the index builds its whole answer again for a count, a millisecond or more for a
-- common trigram, and more once the day's edits leave the sampled names' pages to be fetched for
-- it). Both prices are given back (`por_junto`, `por_suelto`); a costing of the same text that
-- is given them (`junto`, `suelto`, null to time them) times nothing and only counts, as far as
-- its `basta`. The pages the read's names lie on are taken as spread over the table's. A pattern
-- from which no trigram is drawn hands on every name. Each timed pass is opened, and its first
-- name read, before the clock starts, so that what any statement costs is not taken for a name's
-- price; the statements are planned once a session, whatever the text.
CREATE OR REPLACE FUNCTION lectura_de_clientes_medida_en_la_muestra(texto text, recorrido double precision,
                                                                    basta double precision,
                                                                    junto double precision,
                                                                    suelto double precision,
                                                                    OUT nombres double precision,
                                                                    OUT lectura double precision,
                                                                    OUT por_junto double precision,
                                                                    OUT por_suelto double precision)
    LANGUAGE plpgsql VOLATILE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
    SET cursor_tuple_fraction = 1   -- each pass is read to its end, or as far as its names are counted
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[] := CASE WHEN gramas IS NULL THEN public.trigramas_de_texto_buscado(texto) END;
    todos boolean := coalesce(cardinality(trigramas) = 0, false);   -- no trigram: every name is handed on
    patron text := '%' || texto || '%';
    tabla record;
    nombres_leidos refcursor;
    desde timestamptz;
    leidos bigint;
    sueltos bigint := 0;           -- sampled names read, each on its own page
    paginas double precision;      -- pages of the table the read's names lie on, for each name
    vistos bigint := 0;
BEGIN
    SELECT greatest(c.reltuples, 0) AS filas, c.relpages AS paginas INTO tabla
      FROM pg_catalog.pg_class AS c WHERE c.oid = 'public.clientes'::pg_catalog.regclass;
    por_junto := junto;            -- milliseconds a name of the first pages
    por_suelto := suelto;          -- milliseconds a sampled name, each on its own page
    IF por_junto IS NULL THEN
        -- the first customers by number, each rechecked as the read rechecks the names it is handed
        OPEN nombres_leidos NO SCROLL FOR
            SELECT gramas IS NOT NULL OR c.descripcion ILIKE patron, c.descripcion < texto
            FROM public.clientes AS c ORDER BY c.clientes LIMIT 129;
        MOVE FORWARD 1 FROM nombres_leidos;
        desde := pg_catalog.clock_timestamp();
        MOVE FORWARD 128 FROM nombres_leidos;
        GET DIAGNOSTICS leidos = ROW_COUNT;
        por_junto := extract(epoch FROM pg_catalog.clock_timestamp() - desde) * 1000 / greatest(leidos, 1);
        CLOSE nombres_leidos;
    END IF;
    IF todos THEN
        vistos := ceil(coalesce(nullif(tabla.filas, 0), (SELECT count(*) FROM public.clientes)) / 32);
    ELSE
        IF por_suelto IS NULL THEN
            -- the first sampled names, read as the read reads them
            IF gramas IS NOT NULL THEN   -- the letters index is exact: the read only fetches each name
                OPEN nombres_leidos NO SCROLL FOR
                    SELECT c.descripcion < texto FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.gramas_de_texto(lower(c.descripcion)) @> gramas
                    LIMIT 129;
            ELSE
                OPEN nombres_leidos NO SCROLL FOR
                    SELECT c.descripcion ILIKE patron, c.descripcion < texto FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas
                    LIMIT 129;
            END IF;
            MOVE FORWARD 1 FROM nombres_leidos;
            GET DIAGNOSTICS vistos = ROW_COUNT;
            IF vistos = 0 THEN   -- the read hands on no name the sample holds
                CLOSE nombres_leidos;
                nombres := 0;
                lectura := 0;
                RETURN;
            END IF;
            desde := pg_catalog.clock_timestamp();
            MOVE FORWARD 128 FROM nombres_leidos;
            GET DIAGNOSTICS sueltos = ROW_COUNT;
            por_suelto := extract(epoch FROM pg_catalog.clock_timestamp() - desde) * 1000 / greatest(sueltos, 1);
            vistos := vistos + sueltos;
            CLOSE nombres_leidos;
        END IF;
        -- more than were timed (or timed before), and those alone price the read below `basta`
        -- even at the least a name read costs: counted from the first, reading no column
        IF (suelto IS NOT NULL OR sueltos = 128) AND vistos * 32 * por_junto < basta * recorrido THEN
            IF gramas IS NOT NULL THEN
                OPEN nombres_leidos NO SCROLL FOR
                    SELECT FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.gramas_de_texto(lower(c.descripcion)) @> gramas;
            ELSE
                OPEN nombres_leidos NO SCROLL FOR
                    SELECT FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas;
            END IF;
            MOVE FORWARD least(vistos + ceil(basta * recorrido / greatest(por_junto, 1e-6) / 32), 2147483647)::integer
                FROM nombres_leidos;
            GET DIAGNOSTICS vistos = ROW_COUNT;
            CLOSE nombres_leidos;
        END IF;
    END IF;
    nombres := vistos * 32;
    -- n names spread over p pages lie on p (1 - e^(-n/p)) of them: one each when few, all when many
    paginas := CASE WHEN todos OR nombres = 0 THEN 0 WHEN tabla.paginas = 0 THEN 1
                    ELSE tabla.paginas / nombres * (1 - exp(-nombres / tabla.paginas)) END;
    lectura := nombres * (por_junto + greatest(coalesce(por_suelto, 0) - por_junto, 0) * paginas) / recorrido;
END
$$;

-- The same costing as the program before this one calls it, timing every time: a workstation left
-- open while the database is updated goes on searching until it closes (at its next login it is
-- refused and told to update itself).
CREATE OR REPLACE FUNCTION lectura_de_clientes_medida_en_la_muestra(texto text, recorrido double precision,
                                                                    basta double precision,
                                                                    OUT nombres double precision,
                                                                    OUT lectura double precision)
    LANGUAGE sql VOLATILE PARALLEL SAFE
AS $$
    SELECT m.nombres, m.lectura FROM public.lectura_de_clientes_medida_en_la_muestra(texto, recorrido, basta, NULL, NULL) AS m
$$;

-- Searches by contained text go from one letter (most rows) to a whole name (a few rows): a plan
-- kept for the statement fits one or the other, never both, and the runtime keeps its statements
-- prepared. Each execution is planned for its own text.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET plan_cache_mode = force_custom_plan', current_database());
END
$$;
