#pragma once

namespace rt {
class Transaction;
}

// Where the main database stands against the program, by the schema steps this program was built
// with (db/main/upgrades) and those public.esquema_pasos records.
enum class SchemaVersion {
    // lacks a step of the program's: not yet brought up to it, or made before the steps (no
    // record at all); a record the login cannot read counts as none too
    Older,
    // has exactly the program's steps
    Same,
    // records a step the program does not know: a newer program's update has been applied to it
    Newer,
};

// Where the main database `tx` is connected to stands. A database with a step of a newer program
// is newer whatever else it lacks: this program cannot tell what that program left of the rest.
SchemaVersion schemaVersionOf(rt::Transaction &tx);
