-- What the statistics tell of a searched text before any read, counted in one function whose
-- statements are planned once a session, instead of in the customer browse's statement, planned
-- at every search; the sample's names are no longer checked one call a name
-- (14_customer_search.sql).

-- What the statistics tell of a searched text before any read, for the customer browse's first
-- screen to cost its read (customers/customer_dataobjects.cpp): the names the table holds, as the
-- statistics last counted them; whether the text is read by its letters and pairs
-- (gramas_de_texto_buscado()); whether its read can be selective (by its letters, or a word of
-- three letters or more: a text of shorter words gives the trigram index no trigram or only
-- common ones); and how many names of the statistics' sample the read would look at. A text read
-- by its trigrams is counted by the sampled names that hold it or every trigram it asks for
-- (trigramas_de_texto_buscado()), as the index holds a name's: each word lower-cased and padded
-- with two spaces before it and one after (padded words laid end to end hold no trigram across
-- two of them that a text could ask for); the index hands on all of them and the read rechecks
-- each. Its statements are planned once a session, whatever the text, not at every search as the
-- browse's statement is: none of them reads the customers.
CREATE OR REPLACE FUNCTION texto_en_la_muestra_de_clientes(texto text, OUT nombres_en_la_tabla double precision,
                                                           OUT por_letras boolean, OUT selectiva boolean,
                                                           OUT vistos bigint, OUT muestreados bigint)
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    trigramas text[];
BEGIN
    nombres_en_la_tabla := (SELECT greatest(c.reltuples, 0) FROM pg_catalog.pg_class AS c
                            WHERE c.oid = 'public.clientes'::regclass);
    por_letras := public.gramas_de_texto_buscado(texto) IS NOT NULL;
    selectiva := por_letras OR (SELECT coalesce(max(length(w)), 0)
                                FROM regexp_split_to_table(lower(texto), '[^[:alnum:]]+') AS w) >= 3;
    IF NOT por_letras THEN
        trigramas := public.trigramas_de_texto_buscado(texto);
    END IF;
    SELECT count(*) FILTER (WHERE h.descripcion ILIKE '%' || texto || '%'
                                  OR (trigramas IS NOT NULL
                                      AND NOT EXISTS (SELECT FROM unnest(trigramas) AS t (trigrama)
                                                      WHERE strpos(p.palabras, t.trigrama) = 0))),
           count(*)
      INTO vistos, muestreados
      FROM unnest(public.nombres_de_muestra_de_clientes()) AS h (descripcion)
           CROSS JOIN LATERAL (SELECT '  ' || regexp_replace(lower(h.descripcion), '[^[:alnum:]]+', '   ', 'g') || ' '
                               AS palabras) AS p;
END
$$;

DROP FUNCTION IF EXISTS nombre_con_trigramas(text, text[]);
