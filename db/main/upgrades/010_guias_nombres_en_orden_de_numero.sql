-- The sender, invoice, consignee and destination indexes of the waybills hold each name's (each
-- city's) waybills in number order (05_waybills.sql); a database made before kept them by name
-- alone. An index already in the new order is left as it is.
DO $$
DECLARE
    wanted text[][] := ARRAY[
        ['guias_internacionales_remi_desc_prefix_idx',
         '(remi_desc varchar_pattern_ops, guia COLLATE "C") INCLUDE (cons_desc, facturamd, total, pais, ciudad)'],
        ['guias_internacionales_cons_desc_prefix_idx',
         '(cons_desc varchar_pattern_ops, guia COLLATE "C") INCLUDE (remi_desc, facturamd, total, pais, ciudad)'],
        ['guias_internacionales_facturamd_prefix_idx',
         '(facturamd varchar_pattern_ops, guia COLLATE "C")'],
        ['guias_internacionales_destino_idx',
         '(pais, ciudad, guia COLLATE "C") INCLUDE (remi_desc, cons_desc, facturamd, total)']];
    i int;
BEGIN
    FOR i IN 1 .. array_length(wanted, 1) LOOP
        IF NOT EXISTS (SELECT FROM pg_indexes WHERE schemaname = 'public' AND indexname = wanted[i][1]
                       AND indexdef LIKE '%' || wanted[i][2]) THEN
            EXECUTE format('DROP INDEX IF EXISTS public.%I', wanted[i][1]);
            EXECUTE format('CREATE INDEX %I ON public.guias_internacionales %s', wanted[i][1], wanted[i][2]);
        END IF;
    END LOOP;
END
$$;
