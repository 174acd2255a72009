-- The customer browse's first screen walks its first names before anything else, and costs the
-- read of a text no screen among them holds in a sample of the names that any login that may read
-- the customers may count: the letters and pairs are counted in the same sample as the trigrams,
-- in an index of their own. What costed a text before goes: the statistics of the letters index,
-- read through a function that ran with its owner's rights (a login that called it could run its
-- own code with them), the rule that costed a text of short words as the whole table's read, and
-- the sample of the list's order that sent a text to its read without the walk that would have
-- found its screen.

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

-- What earlier builds costed a searched text with, dropped: the statistics of the letters index
-- read with the owner's rights, and a sample of the list's order that sent a text to its read
-- without the walk that would have found its screen.
DROP FUNCTION IF EXISTS texto_en_la_muestra_de_clientes(text, double precision);
DROP FUNCTION IF EXISTS texto_antes_en_la_muestra_de_clientes(text, double precision);
DROP FUNCTION IF EXISTS parte_de_los_nombres_de_clientes(text);
DROP INDEX IF EXISTS clientes_muestra_del_listado;
