/*
 * Adds, removes and reads the rows of a rate form's detail grids and writes the zone into them
 * before a save. When a zone is deleted, deletedZone() supplies the number that
 * deleteZoneDetails() binds.
 */
#include "rates/rate_form_support.h"

#include "basewindows/sqlca_commands.h"
#include "basewindows/window_grid.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/virtual_keys.h"

namespace rate_form {

void appendRow(WindowGrid &grid)
{
    // the grid drops an edit still pending when rows are added
    grid.AcceptText();
    grid.InsertRow(0);
}

long appendOnEnter(WindowGrid &grid, int key)
{
    if (key == rt::vk::Enter)
        appendRow(grid);
    return 0;
}

void deleteCurrentRow(WindowGrid &grid)
{
    grid.DeleteRow(grid.GetRow());
    // A current row below 1 means that the last row has gone.
    if (grid.GetRow() < 1)
        grid.InsertRow(0);
}

void resetToOneEmptyRow(WindowGrid &grid)
{
    grid.Reset();
    grid.InsertRow(0);
}

void retrieveZoneRows(WindowGrid &grid, const rt::Value &zone)
{
    // Only a negative result is a failure; a zone without rows gets no blank row here.
    if (grid.Retrieve(zone) < 0)
        resetToOneEmptyRow(grid);
}

void stampZone(WindowGrid &grid, const rt::ColumnRef &column, const rt::Value &zone)
{
    for (long row = 1; row <= grid.RowCount(); ++row) {
        // SetItem() would mark an untouched row as modified, and the blank row would then be
        // saved.
        if (grid.GetRowStatus(row) != rt::ItemStatus::New)
            grid.SetItem(row, column, zone);
    }
}

void fillEmptyZone(WindowGrid &grid, const rt::ColumnRef &column, const rt::Value &zone)
{
    for (long row = 1; row <= grid.RowCount(); ++row) {
        if (grid.GetRowStatus(row) != rt::ItemStatus::New && grid.GetItemDecimal(row, column).isNull())
            grid.SetItem(row, column, zone);
    }
}

rt::Value deletedZone(const WindowGrid &master)
{
    if (master.DeletedCount() < 1)
        return rt::Value::null(rt::ValueType::Decimal);
    // Column 1 is zona in zoneForm(); the original value is read, so typing over the number does
    // not matter.
    return master.store().GetItemDecimal(1, 1, rt::Buffer::Delete, true);
}

bool deleteZoneDetails(const QStringList &statements, const rt::Value &zone)
{
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!sqlca)
        return false;
    for (const QString &statement : statements) {
        // After a failure the earlier deletes stay pending, and the rollback is left to the
        // caller.
        if (sqlca->execute(statement, {{QStringLiteral("zona"), zone}}) == rt::Transaction::failure)
            return false;
    }
    return true;
}

} // namespace rate_form
