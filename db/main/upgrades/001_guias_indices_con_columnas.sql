-- The sender, consignee and destination indexes of the waybills hold the columns the browse
-- lists (05_waybills.sql); a database made before kept them without.
DROP INDEX IF EXISTS guias_internacionales_remi_desc_prefix_idx;
CREATE INDEX guias_internacionales_remi_desc_prefix_idx
    ON guias_internacionales (remi_desc varchar_pattern_ops) INCLUDE (guia, cons_desc, facturamd, total, pais, ciudad);
DROP INDEX IF EXISTS guias_internacionales_cons_desc_prefix_idx;
CREATE INDEX guias_internacionales_cons_desc_prefix_idx
    ON guias_internacionales (cons_desc varchar_pattern_ops) INCLUDE (guia, remi_desc, facturamd, total, pais, ciudad);
DROP INDEX IF EXISTS guias_internacionales_destino_idx;
CREATE INDEX guias_internacionales_destino_idx
    ON guias_internacionales (pais, ciudad) INCLUDE (guia, remi_desc, cons_desc, facturamd, total);
