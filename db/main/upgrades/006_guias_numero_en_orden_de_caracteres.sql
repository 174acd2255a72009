-- The waybill browse lists waybills in the order of their numbers' characters and reads a
-- number's prefix where it starts in that order (05_waybills.sql); the index by number pattern
-- gave the prefix but not the order.
DROP INDEX IF EXISTS guias_internacionales_guia_prefix_idx;
CREATE INDEX guias_internacionales_guia_prefix_idx ON guias_internacionales (guia COLLATE "C");
