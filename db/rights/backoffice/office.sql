-- What the courier system's back-office account may do: the rows the transfers write and
-- clear, and the procedures they call; nothing that changes or empties a table as a whole
-- (TRUNCATE, TRIGGER, REFERENCES). A login gets these rights by membership of ravo_office.
SELECT 'CREATE ROLE ravo_office NOLOGIN'
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'ravo_office') \gexec

REVOKE ALL ON ALL TABLES IN SCHEMA admin FROM ravo_office;
GRANT USAGE ON SCHEMA admin TO ravo_office;
GRANT SELECT, INSERT, UPDATE, DELETE ON admin.clientes, admin.facturas, admin.guias TO ravo_office;
GRANT EXECUTE ON PROCEDURE admin.sp_mm_clientes_insertar, admin.sp_mm_guias TO ravo_office;
