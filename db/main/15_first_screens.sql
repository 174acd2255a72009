-- The browses read their lists from a cursor and show its first screen, about a hundred rows of
-- answers that reach a million, while the rest arrives. The program plans each of its cursors
-- for its own first screen (the share of the expected rows a hundred rows are); a cursor declared
-- by other means is planned for its first hundredth rather than the tenth a cursor is planned for
-- by default, so a search whose text most rows match walks an index in the list's order instead
-- of sorting every match first.
-- Compiling a statement to machine code (the server does for any it costs high) takes longer than
-- a first screen does: these short, interactive statements run without it.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET cursor_tuple_fraction = 0.01', current_database());
    EXECUTE format('ALTER DATABASE %I SET jit = off', current_database());
END
$$;
