-- The customer browse finds customers by part of their name (descripcion ILIKE '%text%', listed
-- by descripcion then number):
-- - three letters or more: the trigram index of 09_customers.sql finds the rows;
-- - one or two letters match most customers and give no trigram: this index holds every column
--   the browse lists, in the browse's order, so the server reads it once from end to end, without
--   the table and without a sort.
CREATE INDEX IF NOT EXISTS clientes_descripcion_listado
    ON clientes (descripcion, clientes) INCLUDE (ruc, telefono, direccion);

-- Searches by contained text go from one letter (most rows) to a whole name (a few rows): a plan
-- kept for the statement fits one or the other, never both, and the runtime keeps its statements
-- prepared. Each execution is planned for its own text.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET plan_cache_mode = force_custom_plan', current_database());
END
$$;
