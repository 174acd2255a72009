-- The trigrams a searched text asks the trigram index for, and whether a name holds them all: the
-- customer browse's first screen counts the statistics' sample of names by them to cost the read
-- of a text whose trigrams are common (14_customer_search.sql).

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

-- Whether a name holds every one of `trigramas`, as the trigram index holds the name's: each
-- word lower-cased and padded with two spaces before it and one after. Padded words laid end to
-- end hold no trigram across two of them that a text could ask for. The name is padded once
-- (OFFSET 0), not once a trigram.
CREATE OR REPLACE FUNCTION nombre_con_trigramas(nombre text, trigramas text[]) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$
    SELECT NOT EXISTS (SELECT FROM (SELECT '  ' || regexp_replace(lower(nombre), '[^[:alnum:]]+', '   ', 'g') || ' '
                                           AS palabras OFFSET 0) AS n
                                CROSS JOIN unnest(trigramas) AS t (trigrama)
                       WHERE strpos(n.palabras, t.trigrama) = 0)
$$;
