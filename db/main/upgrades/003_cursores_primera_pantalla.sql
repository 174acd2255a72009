-- The browses' cursors are planned for their first screen and statements run without being
-- compiled (15_first_screens.sql); a database made before kept the server's defaults.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET cursor_tuple_fraction = 0.01', current_database());
    EXECUTE format('ALTER DATABASE %I SET jit = off', current_database());
END
$$;
