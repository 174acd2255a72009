-- What the statistics tell of a searched text before any read, for the customer browse's first
-- screen to cost its read (customers/customer_dataobjects.cpp):
-- - the names the table holds, as the statistics last counted them;
-- - whether the text is read by its letters and pairs (gramas_de_texto_buscado());
-- - whether its read can be selective: by its letters, or a word of three letters or more (a text
--   of shorter words gives the trigram index no trigram or only common ones);
-- - the share of the names its read looks at, where the statistics tell it well enough to cost the
--   read up front, null elsewhere:
--   - a letter or pair: its share in the statistics of the letters index, gathered from a sample
--     of thousands of names, which lists every letter and pair but the rare ones (a pair that a
--     hundred names of the histogram below show once or not at all can still be held by a few
--     thousand); one they do not list is held by fewer names than the least listed, and is costed
--     as that many: a read of a few thousand names at most, which the walk then leads;
--   - a text read by its trigrams: the share of the histogram's names that hold it or every
--     trigram it asks for (trigramas_de_texto_buscado()), as the index holds a name's (each word
--     lower-cased and padded with two spaces before it and one after: padded words laid end to end
--     hold no trigram across two of them that a text could ask for), where one name or more does.
--     The index hands on all of them and the read rechecks each, so where most of them do not hold
--     the text (its trigrams common, its words in an uncommon order) a read costed by the matches
--     it keeps would take a step for a few times what it weighs.
-- Its statements are planned once a session, whatever the text, not at every search as the
-- browse's statement is: none of them reads the customers.
CREATE OR REPLACE FUNCTION texto_en_la_muestra_de_clientes(texto text, OUT nombres_en_la_tabla double precision,
                                                           OUT por_letras boolean, OUT selectiva boolean,
                                                           OUT parte double precision)
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    gramas text[] := public.gramas_de_texto_buscado(texto);
    trigramas text[];
    vistos bigint;
    muestreados bigint;
BEGIN
    nombres_en_la_tabla := (SELECT greatest(c.reltuples, 0) FROM pg_catalog.pg_class AS c
                            WHERE c.oid = 'public.clientes'::regclass);
    por_letras := gramas IS NOT NULL;
    selectiva := por_letras OR (SELECT coalesce(max(length(w)), 0)
                                FROM regexp_split_to_table(lower(texto), '[^[:alnum:]]+') AS w) >= 3;
    IF por_letras THEN
        -- after the listed frequencies come the least of them, the greatest, and that of nulls
        parte := (SELECT coalesce((SELECT e.frecuencia
                                   FROM unnest(s.most_common_elems::text::text[], s.most_common_elem_freqs)
                                       AS e (grama, frecuencia)
                                   WHERE e.grama = gramas[1]),
                                  s.most_common_elem_freqs[cardinality(s.most_common_elems) + 1])
                  FROM pg_catalog.pg_stats AS s
                  WHERE s.schemaname = 'public' AND s.tablename = 'clientes_gramas_descripcion');
        RETURN;
    END IF;
    trigramas := public.trigramas_de_texto_buscado(texto);
    SELECT count(*) FILTER (WHERE h.descripcion ILIKE '%' || texto || '%'
                                  OR (trigramas IS NOT NULL
                                      AND NOT EXISTS (SELECT FROM unnest(trigramas) AS t (trigrama)
                                                      WHERE strpos(p.palabras, t.trigrama) = 0))),
           count(*)
      INTO vistos, muestreados
      FROM unnest(public.nombres_de_muestra_de_clientes()) AS h (descripcion)
           CROSS JOIN LATERAL (SELECT '  ' || regexp_replace(lower(h.descripcion), '[^[:alnum:]]+', '   ', 'g') || ' '
                               AS palabras) AS p;
    IF vistos >= 1 THEN
        parte := vistos::double precision / muestreados;
    END IF;
END
$$;

DROP FUNCTION IF EXISTS nombre_con_trigramas(text, text[]);
