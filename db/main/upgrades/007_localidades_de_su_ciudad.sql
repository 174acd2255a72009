-- A locality belongs to its city (08_geography.sql): a city's delete takes its localities, and none
-- is stored under a city that is gone. A database made before may hold localities of cities no
-- longer on file: no window reaches them, and a city given that number again would inherit them,
-- so they are deleted before the key is added.
DELETE FROM localidades_int l
WHERE NOT EXISTS (SELECT 1 FROM ciudades_int c WHERE c.pais = l.pais AND c.ciudad = l.ciudad);

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint
                   WHERE conname = 'localidades_int_ciudad_fkey' AND conrelid = 'localidades_int'::regclass) THEN
        ALTER TABLE localidades_int ADD CONSTRAINT localidades_int_ciudad_fkey FOREIGN KEY (pais, ciudad)
            REFERENCES ciudades_int (pais, ciudad) ON DELETE CASCADE;
    END IF;
END $$;
