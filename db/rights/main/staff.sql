-- What the office staff's logins may do in the main database: read and write the rows the
-- windows keep, nothing that changes or empties a table as a whole (TRUNCATE, TRIGGER,
-- REFERENCES). A login gets these rights by membership of intl_staff. Applied after the schema
-- on every run, so tables an upgrade adds are covered too.
SELECT 'CREATE ROLE intl_staff NOLOGIN'
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'intl_staff') \gexec

REVOKE ALL ON ALL TABLES IN SCHEMA public FROM intl_staff;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM intl_staff;
GRANT USAGE ON SCHEMA public TO intl_staff;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO intl_staff;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO intl_staff;
-- and the same on tables the owner makes later, before this file runs again
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO intl_staff;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO intl_staff;

-- The back-office account: the program reads it to connect, and only the set-up writes it.
REVOKE INSERT, UPDATE, DELETE ON ravo_param FROM intl_staff;
-- The record of the schema's upgrade steps is the set-up's to write; the login reads it to refuse
-- a database older than the program.
REVOKE ALL ON public.esquema_pasos FROM intl_staff;
GRANT SELECT ON public.esquema_pasos TO intl_staff;
