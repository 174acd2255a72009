-- The names the statistics last sampled of the customers', for the customer browse's first
-- screen to tell that thousands of names hold a text before it reads them (14_customer_search.sql).
CREATE OR REPLACE FUNCTION nombres_de_muestra_de_clientes() RETURNS text[]
    LANGUAGE plpgsql STABLE PARALLEL SAFE
AS $$
BEGIN
    RETURN (SELECT s.histogram_bounds::text::text[] FROM pg_catalog.pg_stats AS s
            WHERE s.schemaname = 'public' AND s.tablename = 'clientes' AND s.attname = 'descripcion');
END
$$;
