/*
 * Drives the customer browse on top of RecordBrowse, which supplies the shared buttons and steps
 * and calls back into the overrides here. Opening fetches the full list with the data object's own
 * select; activation, Renovar, a released key or the box losing focus then go through
 * runCustomerQuery, which swaps in a select filtered by the box's text. The steps that act on a
 * customer take it from the highlighted row through selectedCustomer, so every fetch highlights
 * row 1 again. errordb, set by the grid's error event, is the flag that holds back activation,
 * Renovar and Agregar.
 */
#include "basewindows/w_ww_simple.h"

#include <QLabel>
#include <QPushButton>

#include "basewindows/customer_numbers.h"
#include "basewindows/maintenance_layout.h"
#include "basewindows/sqlca_commands.h"
#include "basewindows/w_ww_simple_dw_1.h"
#include "runtime/datagrid/mask_validator.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"

namespace {

// Also the column name that selectedCustomer reads from the grid, so it has to match the name
// declared in ww_clientes_simple.
const QString kCustomerNumber = QStringLiteral("clientes");

// The customer query. The search text travels as a bound value, never as SQL.
const QString kCustomerQuery = QStringLiteral("select clientes, descripcion, telefono, direccion from clientes "
                                              "where descripcion like :patron order by descripcion asc");

// A customer number as the database holds it (numeric(10,0)), whole and in 64 bits.
std::optional<std::int64_t> wholeCustomerNumber(const rt::Value &value)
{
    // Null means there is no number, which is kept distinct from a customer numbered 0.
    if (value.isNull())
        return std::nullopt;
    return value.toDecimal().convert_to<long long>();
}

rt::Binds customerBinds(std::int64_t number)
{
    // The key is the placeholder's name without its colon; one entry serves both uses of :item in
    // the delete statement.
    return {{QStringLiteral("item"), rt::Value(rt::Decimal(static_cast<long long>(number)))}};
}

} // namespace

QString containsPattern(const QString &text)
{
    // For example a_5% becomes a\_5\%, and the result is %a\_5\%%. An empty text gives %%, which
    // matches every description that is not null.
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // backslash is PostgreSQL's default LIKE escape
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

w_ww_simple::w_ww_simple() : RecordBrowse(QStringLiteral("Clientes"), {2900, 1700}, QStringLiteral("w_abm_clientes"))
{
    createControls();
}

void w_ww_simple::createControls()
{
    // bound to sqlca and made read-only by its constructor
    m_list = new w_ww_simple_dw_1(this);
    adoptList(m_list);
    createButtons();
    cb_1 = browseButton(this, QStringLiteral("cb_1"), QStringLiteral("Renovar"));

    st_1 = new QLabel(QStringLiteral("Descripcion:"), this);
    st_1->setObjectName(QStringLiteral("st_1"));
    QFont bold = st_1->font();
    bold.setBold(true);
    st_1->setFont(bold);

    em_like = new rt::SearchBox(this);
    em_like->setObjectName(QStringLiteral("em_like"));
    // letters and digits only, at most 39 of them
    em_like->setMask(rt::Mask(QString(39, QLatin1Char('a')), rt::ValueType::String));
    em_like->setSelectionGrid(dw_1);
    rt::connectEvent(em_like, &rt::SearchBox::keyUp, this, QStringLiteral("digitando"),
                     [this](int key, unsigned keyflags) { digitando(key, keyflags); });
    rt::connectEvent(em_like, &rt::SearchBox::focusLost, this, QStringLiteral("losefocus"),
                     [this] { em_like_losefocus(); });

    applyTabOrder({{dw_1, 10}, {cb_1, 20}, {cb_2, 30}, {cb_modificar, 40}, {cb_eliminar, 50}, {cb_5, 60},
                   {em_like, 70}, {st_1, 0}});

    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
}

void w_ww_simple::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    using namespace maintenance_layout;
    // The label and the box share the strip above the grid: the box spans 20 to 112, which leaves
    // 28 units before the grid starts at 140.
    rt::setUnitGeometry(st_1, QRect(kMargin, 32, 420, 72));
    rt::setUnitGeometry(em_like, QRect(kMargin + 430, 20, 1100, 92));
    constexpr int gridTop = 140;
    // gridTop is taken off the height as well, so the grid's lower edge stays at
    // gridsHeight(newHeight), however far down it starts.
    rt::setUnitGeometry(dw_1, QRect(kMargin, gridTop, newWidth - 2 * kMargin, gridsHeight(newHeight) - gridTop));
    // The position in this array is the button's place from the left; the loop's bound of 5 has to
    // follow its length.
    QPushButton *const row[] = {cb_1, cb_2, cb_modificar, cb_eliminar, cb_5};
    for (int n = 0; n < 5; ++n)
        rt::setUnitGeometry(row[n], buttonFromLeft(n, newHeight));
}

void w_ww_simple::open()
{
    // No argument here: the data object's own select takes none until runCustomerQuery replaces
    // it.
    dw_1->Retrieve();
    dw_1->SelectRow(1, true);
}

void w_ww_simple::activate()
{
    if (errordb != 1)
        runCustomerQuery();
}

void w_ww_simple::runCustomerQuery()
{
    // The select and its argument are set before Retrieve, which supplies the value for patron.
    // The new select returns the same four columns in the same order as the data object's, so the
    // grid's columns still fit.
    dw_1->store().SetSQLSelect(kCustomerQuery, {rt::ArgumentDef{QStringLiteral("patron"), rt::ValueType::String}});
    dw_1->Retrieve(rt::Value(containsPattern(em_like->text())));
    dw_1->SelectRow(1, true);
}

long w_ww_simple::digitando(int, unsigned)
{
    // Neither the key nor errordb is looked at here, so typing keeps querying even after a
    // database error.
    runCustomerQuery();
    return 0;
}

void w_ww_simple::em_like_losefocus()
{
    runCustomerQuery();
}

std::optional<std::int64_t> w_ww_simple::selectedCustomer() const
{
    // Rows count from 1, so anything lower means that no row is selected.
    const long row = selectedRow();
    if (row < 1)
        return std::nullopt;
    return wholeCustomerNumber(dw_1->GetItemDecimal(row, kCustomerNumber));
}

void w_ww_simple::cb_1_clicked()
{
    if (errordb != 1)
        runCustomerQuery();
}

rt::WindowParm w_ww_simple::newRecordParm()
{
    // Starts as null and stays so without a transaction, which leads to the same proposal as an
    // empty table.
    rt::Value max = rt::Value::null(rt::ValueType::Decimal);
    if (rt::Transaction *sqlca = sqlcaTransaction())
        sqlca->selectInto(highestCustomerNumberInUse(), {}, {&max});
    const std::optional<std::int64_t> highest = wholeCustomerNumber(max);
    // Null, 0 or a negative highest number proposes 1; 41 proposes 42. The number is only a
    // proposal, and nothing here reserves it.
    const std::int64_t proposed = (!highest || *highest < 1) ? 1 : *highest + 1;
    // The parameter travels as a double, which is exact for whole numbers up to 2^53; a ten-digit
    // customer number stays far below that.
    return rt::WindowParm::fromNumber(double(proposed));
}

std::optional<rt::WindowParm> w_ww_simple::selectedRecordParm() const
{
    const std::optional<std::int64_t> item = selectedCustomer();
    if (!item)
        return std::nullopt;
    return rt::WindowParm::fromNumber(double(*item));
}

bool w_ww_simple::stepStopped(Step step) const
{
    // after the grid's database error Agregar opens nothing; Modificar and Borrar still act
    return step == Step::Add && errordb == 1;
}

std::optional<RecordDeletion> w_ww_simple::selectedDeletion() const
{
    const std::optional<std::int64_t> item = selectedCustomer();
    if (!item)
        return std::nullopt;
    // The schema keeps no foreign keys, so the statement itself refuses a customer that waybills
    // refer to (and the database's trigger on the delete, a waybill saved meanwhile); only a row
    // really deleted counts as done.
    return RecordDeletion{QStringLiteral("delete from clientes where clientes = :item and not exists "
                                         "(select 1 from guias_internacionales where clientes = :item)"),
                          customerBinds(*item)};
}

void w_ww_simple::recordDeleted(long, DeleteOutcome outcome)
{
    // After a deletion the list is fetched again so that the removed row disappears. Otherwise the
    // row is still highlighted, and selectedCustomer below can find out which customer was meant.
    if (outcome == DeleteOutcome::Deleted) {
        rt::messageBox(QStringLiteral("Suceso"), QStringLiteral("El cliente ha sido borrado"));
        runCustomerQuery();
        return;
    }
    rt::Transaction *sqlca = sqlcaTransaction();
    const std::optional<std::int64_t> item = selectedCustomer();
    if (!sqlca || !item)
        return;
    // Only receives the select's result; what counts is whether a row was found, read from
    // sqlcode.
    rt::Value item2 = rt::Value::null(rt::ValueType::Decimal);
    sqlca->selectInto(QStringLiteral("select clientes from clientes where clientes = :item"), customerBinds(*item),
                      {&item2});
    // The customer still exists, so the delete was refused because a waybill refers to it.
    if (sqlca->sqlcode() == rt::Transaction::success)
        rt::messageBox(QStringLiteral("Error"), QStringLiteral("El cliente estaba referenciado en una transaccion"),
                       rt::MessageIcon::StopSign);
    else
        runCustomerQuery();   // someone else removed it meanwhile: the list follows
}

long w_ww_simple::dw_1_dberror()
{
    const rt::Transaction *sqlca = sqlcaTransaction();
    // The box and the flag depend on the transaction's own code, while the answer to the grid is 1
    // in either case.
    if (sqlca && sqlca->sqlcode() != 0) {
        rt::messageBox(QStringLiteral("SQL error"), sqlca->sqlerrtext());
        errordb = 1;
    }
    return 1;
}
