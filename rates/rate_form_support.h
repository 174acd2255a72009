#pragma once

#include <QString>
#include <QStringList>

#include "runtime/datastore/datastore.h"
#include "runtime/value/value.h"

class WindowGrid;

// What the export and import rate forms do alike with their detail grids.
namespace rate_form {

// Appends one empty row, keeping what the user was typing in the current one.
void appendRow(WindowGrid &grid);
// Enter appends a row; any other key does nothing. The key event's answer.
long appendOnEnter(WindowGrid &grid, int key);
// The "-" buttons: the current row goes (from the table at the next save); a grid is never left
// without a row.
void deleteCurrentRow(WindowGrid &grid);
// The grid emptied, its pending changes forgotten, with one empty row.
void resetToOneEmptyRow(WindowGrid &grid);
// Reads the zone's rows; a failed read empties the grid, so that rows of the zone shown before
// can never be saved under this one.
void retrieveZoneRows(WindowGrid &grid, const rt::Value &zone);

// Writes the zone into `column` of every row the user filled. Rows still untouched since they
// were added (by new, Enter, "+" or "-") stay out of the save.
void stampZone(WindowGrid &grid, const rt::ColumnRef &column, const rt::Value &zone);

// Gives the zone to the filled rows whose `column` is still empty; a zone chosen in the row stays.
void fillEmptyZone(WindowGrid &grid, const rt::ColumnRef &column, const rt::Value &zone);

// The number of the zone whose row "Eliminar" has taken out of the master grid; null when none.
rt::Value deletedZone(const WindowGrid &master);
// Runs the deletes of a zone's detail rows (each statement with :zona bound) in the open
// transaction; false, with the error left in sqlca, at the first that fails.
bool deleteZoneDetails(const QStringList &statements, const rt::Value &zone);

} // namespace rate_form
