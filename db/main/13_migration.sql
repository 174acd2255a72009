-- Back-office migration: the ODBC data source its transfers connect through, beside the user
-- and password of ravo_param; "ravo" unless the installation names another.
ALTER TABLE ravo_param ADD COLUMN IF NOT EXISTS dsn varchar(150) DEFAULT 'ravo';
