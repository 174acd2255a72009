-- The customer browse's costing of a read takes both of its prices from this server as it is
-- now: a name walked at what the walk of the first names took, a name read at what the read of the
-- sampled names the index would hand on takes, timed; before, each was a constant measured on one
-- machine, and a walked name was priced as one index-only step even where the table's edits left
-- its page to be fetched as well. A text with a wildcard is costed by the trigrams the trigram
-- index draws from its pattern, as for any text, and a pattern from which it draws none as the
-- read of every name: before, its sampled names were compared with the pattern one by one and
-- only those that held it were costed.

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

-- What reading every name that may hold a searched text costs, in names walked through the list's
-- order, for the customer browse's first screen to weigh that read against walking on
-- (customers/customer_dataobjects.cpp), a name walked costing `recorrido` milliseconds as the walk
-- of the first names measured it. The read's price is taken on this server as it is now too, not
-- from a constant: up to 128 of the sampled names that its index would hand on for the text (those
-- that hold its letter or pair, or every trigram trigramas_de_texto_buscado() draws from it) are
-- read as the read reads them, fetched and for the trigrams rechecked, and timed: each on a page of
-- its own, what a name costs a read of few names. Then the first 128 customers by number, many to a
-- page: what a name costs beside its page. The names the read hands on are counted in the sample,
-- 32 names a sampled name (from the index alone past the first 128, and only as far as the read
-- costs `basta` names walked at the price of names on pages of their own, beyond which the walk
-- goes no further); the pages they lie on are taken as spread over the table's. A pattern from
-- which no trigram is drawn hands on every name. Each timing is that of the statement less the
-- same statement reading none, so that what any statement costs is not taken 32 times over; the
-- statements are planned once a session, whatever the text, untimed.
CREATE OR REPLACE FUNCTION lectura_de_clientes_medida_en_la_muestra(texto text, recorrido double precision,
                                                                    basta double precision,
                                                                    OUT nombres double precision,
                                                                    OUT lectura double precision)
    LANGUAGE plpgsql VOLATILE STRICT PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[] := CASE WHEN gramas IS NULL THEN public.trigramas_de_texto_buscado(texto) END;
    todos boolean := coalesce(cardinality(trigramas) = 0, false);   -- no trigram: every name is handed on
    tabla record;
    lote bigint;
    desde timestamptz;
    sin_leer interval;
    leidos bigint;
    hallados bigint;               -- read only so that each name is rechecked, as the read does
    sueltos bigint := 0;           -- sampled names read, each on its own page
    por_suelto double precision;   -- milliseconds each
    por_junto double precision;    -- milliseconds a name of the first pages
    paginas double precision;      -- pages of the table the read's names lie on, for each name
    vistos bigint;
BEGIN
    SELECT greatest(c.reltuples, 0) AS filas, c.relpages AS paginas INTO tabla
      FROM pg_catalog.pg_class AS c WHERE c.oid = 'public.clientes'::pg_catalog.regclass;
    -- the sampled names read first untimed (planned), then none and up to 128, timed
    FOR vuelta IN 1 .. 3 LOOP
        lote := CASE WHEN vuelta = 3 THEN 128 ELSE 0 END;
        desde := pg_catalog.clock_timestamp();
        IF gramas IS NOT NULL THEN   -- the letters index is exact: the read only fetches each name
            SELECT count(*), count(m.descripcion) INTO leidos, hallados
              FROM (SELECT c.descripcion FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.gramas_de_texto(lower(c.descripcion)) @> gramas
                    LIMIT lote) AS m;
        ELSIF NOT todos THEN
            SELECT count(*), count(*) FILTER (WHERE m.descripcion ILIKE '%' || texto || '%') INTO leidos, hallados
              FROM (SELECT c.descripcion FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas
                    LIMIT lote) AS m;
        END IF;
        IF vuelta = 2 THEN
            sin_leer := pg_catalog.clock_timestamp() - desde;
        END IF;
    END LOOP;
    sueltos := coalesce(leidos, 0);
    por_suelto := greatest(extract(epoch FROM pg_catalog.clock_timestamp() - desde - sin_leer), 0) * 1000
                  / greatest(sueltos, 1);
    IF sueltos = 0 AND NOT todos THEN   -- the read hands on no name the sample holds
        nombres := 0;
        lectura := 0;
        RETURN;
    END IF;
    -- then the first customers by number, as a read finds names that lie together: customers
    -- numbered together were entered together, and lie together (a table in another order gives
    -- names apart, and the price of names on pages of their own)
    FOR vuelta IN 1 .. 3 LOOP
        desde := pg_catalog.clock_timestamp();
        IF vuelta < 3 THEN
            SELECT count(*), count(*) FILTER (WHERE gramas IS NOT NULL OR m.descripcion ILIKE '%' || texto || '%')
              INTO leidos, hallados
              FROM (SELECT c.descripcion FROM public.clientes AS c ORDER BY c.clientes LIMIT 0) AS m;
            sin_leer := pg_catalog.clock_timestamp() - desde;
        ELSE
            SELECT count(*), count(*) FILTER (WHERE gramas IS NOT NULL OR m.descripcion ILIKE '%' || texto || '%')
              INTO leidos, hallados
              FROM (SELECT c.descripcion FROM public.clientes AS c ORDER BY c.clientes LIMIT 128) AS m;
        END IF;
    END LOOP;
    por_junto := greatest(extract(epoch FROM pg_catalog.clock_timestamp() - desde - sin_leer), 0) * 1000
                 / greatest(leidos, 1);
    vistos := sueltos;
    IF todos THEN
        vistos := ceil(coalesce(nullif(tabla.filas, 0), (SELECT count(*) FROM public.clientes)) / 32);
    ELSIF sueltos = 128 THEN   -- more than were read: counted, those read among them
        IF gramas IS NOT NULL THEN
            SELECT count(*) INTO vistos
              FROM (SELECT FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.gramas_de_texto(lower(c.descripcion)) @> gramas
                    LIMIT ceil(basta * recorrido / greatest(por_suelto, 1e-6) / 32) + 1) AS muestra;
        ELSE
            SELECT count(*) INTO vistos
              FROM (SELECT FROM public.clientes AS c
                    WHERE (hash_numeric(c.clientes) & 31) = 0 AND public.trigramas_de_nombre(c.descripcion) @> trigramas
                    LIMIT ceil(basta * recorrido / greatest(por_suelto, 1e-6) / 32) + 1) AS muestra;
        END IF;
        vistos := greatest(vistos, sueltos);
    END IF;
    nombres := vistos * 32;
    -- n names spread over p pages lie on p (1 - e^(-n/p)) of them: one each when few, all when many
    paginas := CASE WHEN todos OR tabla.paginas = 0 THEN CASE WHEN todos THEN 0 ELSE 1 END
                    ELSE tabla.paginas / nombres * (1 - exp(-nombres / tabla.paginas)) END;
    lectura := nombres * (greatest(por_junto, 0) + greatest(coalesce(por_suelto, 0) - por_junto, 0) * paginas)
               / recorrido;
END
$$;

DROP FUNCTION IF EXISTS lectura_en_la_muestra_de_clientes(text, double precision, double precision);
