-- The customer browse's first screen walks the list's order as far as its read costs before it
-- reads (14_customer_search.sql). A text whose names all lie past that walk, at the end of the
-- list ("Zy" for names "Zyx ..."), paid the walk for nothing: about what the read costs, twice the
-- cheaper way. Such a text is now first looked for in a sample of the list, one customer in 16,
-- kept by the server in an index of its own: where no sampled name the walk would pass holds it,
-- the browse reads at once.

CREATE INDEX IF NOT EXISTS clientes_muestra_del_listado
    ON clientes (descripcion, clientes, lower(descripcion)) WHERE (hash_numeric(clientes) & 15) = 0;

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
