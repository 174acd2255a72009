-- The count of what the statistics tell of a searched text before any read, for the customer
-- browse's first screen (14_customer_search.sql):
-- - the statistics of the letters index are shown to the table's owner only: the office staff who
--   search saw none, and every text read by its letters was read in steps. They are now read
--   with the owner's rights, through a function only the staff may call (their rights,
--   db/rights/main/staff.sql, are applied after the steps);
-- - a letter or pair that those statistics do not list is held by fewer names than the least
--   listed, from none to that many: its read is now costed as half of that, as the server's
--   planner does, and the first screen walks no further than that read costs before it reads;
-- - the names of the sample are compared lower-cased and each trigram as a pattern, where ILIKE,
--   and a subquery a name over its trigrams, took most of the count's time.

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

CREATE OR REPLACE FUNCTION texto_en_la_muestra_de_clientes(texto text, OUT nombres_en_la_tabla double precision,
                                                           OUT por_letras boolean, OUT selectiva boolean,
                                                           OUT parte double precision)
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[];
    patrones text[];
    vistos bigint;
    muestreados bigint;
BEGIN
    nombres_en_la_tabla := (SELECT greatest(c.reltuples, 0) FROM pg_catalog.pg_class AS c
                            WHERE c.oid = 'public.clientes'::regclass);
    por_letras := gramas IS NOT NULL;
    selectiva := por_letras OR (SELECT coalesce(max(length(w)), 0)
                                FROM regexp_split_to_table(lower(texto), '[^[:alnum:]]+') AS w) >= 3;
    IF por_letras THEN
        parte := public.parte_de_los_nombres_de_clientes(gramas[1]);
        RETURN;
    END IF;
    trigramas := public.trigramas_de_texto_buscado(texto);
    -- each trigram as a pattern (letters, digits and spaces: nothing LIKE reads apart), and the
    -- names compared lower-cased, as the browse's walk compares them: ILIKE, and a subquery a name
    -- over its trigrams, took several times what the rest of the count takes
    IF trigramas IS NOT NULL THEN
        patrones := coalesce((SELECT array_agg('%' || t.trigrama || '%') FROM unnest(trigramas) AS t (trigrama)),
                             '{}');
    END IF;
    SELECT count(*) FILTER (WHERE l.minusculas LIKE lower('%' || texto || '%') OR p.palabras LIKE ALL (patrones)),
           count(*)
      INTO vistos, muestreados
      FROM unnest(public.nombres_de_muestra_de_clientes()) AS h (descripcion)
           CROSS JOIN LATERAL (SELECT lower(h.descripcion) AS minusculas) AS l
           CROSS JOIN LATERAL (SELECT '  ' || regexp_replace(l.minusculas, '[^[:alnum:]]+', '   ', 'g') || ' '
                               AS palabras) AS p;
    IF vistos >= 1 THEN
        parte := vistos::double precision / muestreados;
    END IF;
END
$$;
