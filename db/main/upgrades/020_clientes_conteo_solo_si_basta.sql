-- The customer browse's costing of a read counts the sampled names the read hands on only where
-- the 128 it timed do not already price the read past what the walk may spend (`basta`): the
-- browse first costs a read with what was walked so far, walks toward that price, and counts as far
-- as the walk may go only where the walk reaches it, at the prices the first costing timed, which
-- the function now gives back and takes (a function of its own, beside which the one the program
-- before this one calls stays, as that costing, for a workstation left open through the update).
-- Before, every costing counted as far as the whole list's walk, a pass that builds the index's
-- whole answer again and fetches the names' pages after a day's edits (5 ms and more for a text of
-- common trigrams whose screen a walk finds a few thousand names on).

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
