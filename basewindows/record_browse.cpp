#include "basewindows/record_browse.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "globals/colours.h"
#include "basewindows/form_controls.h"
#include "basewindows/maintenance_messages.h"
#include "basewindows/sqlca_commands.h"
#include "grid/u_base_datagrid.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/search_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/window/desktop_font.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/virtual_keys.h"
#include "runtime/window/window_registry.h"
#include "startup/f_captura_error.h"
#include "startup/open_window.h"

namespace {

// The browse's list: a base grid whose double click on a data row selects that row and hands it
// to the browse. A double click on the heading or below the rows opens nothing.
class RecordList : public u_base_datagrid
{
public:
    RecordList(RecordBrowse *browse, const QString &dataObject) : u_base_datagrid(browse, dataObject), m_browse(browse)
    {
        setObjectName(QStringLiteral("dw_1"));
    }

    void doubleclicked(int xpos, int ypos, long row, const rt::GridObject &dwo) override
    {
        u_base_datagrid::doubleclicked(xpos, ypos, row, dwo);
        if (row < 1)
            return;
        SelectRow(0, false);
        SelectRow(row, true);
        m_browse->dw_1_doubleclicked(row);
    }

private:
    RecordBrowse *m_browse;
};

} // namespace

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 10));
    return button;
}

void placeButtons(std::initializer_list<std::pair<QPushButton *, int>> row, int top)
{
    for (const auto &[button, left] : row)
        rt::setUnitGeometry(button, QRect(left, top, 439, 104));
}

QLabel *searchLabel(QWidget *parent, const QString &name, const QString &text, std::int64_t back)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = rt::desktopFont(QStringLiteral("Arial"), 10, QFont::Bold);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, rt::legacyColor(back));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

rt::DataGrid *openFormGrid(const QString &formClass)
{
    rt::Window *form = rt::WindowRegistry::find(formClass);
    return form ? form->findChild<rt::DataGrid *>(QStringLiteral("dw_datos")) : nullptr;
}

RecordBrowse::RecordBrowse(const QString &title, const QSize &units, const QString &formClass)
    : rt::Window(Kind::Main), m_formClass(formClass)
{
    setWindowTitle(title);
    setWindowIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true});
    setBackColor(colours::kFormGrey);
    setUnitGeometry(0, 0, units.width(), units.height());
    setCentered(true);
}

u_base_datagrid *RecordBrowse::createList(const QString &dataObject)
{
    auto *list = new RecordList(this, dataObject);
    dw_1 = list;
    return list;
}

void RecordBrowse::adoptList(rt::DataGrid *list)
{
    dw_1 = list;
}

void RecordBrowse::createButtons()
{
    cb_5 = browseButton(this, QStringLiteral("cb_5"), QStringLiteral("Cerrar"));
    cb_eliminar = browseButton(this, QStringLiteral("cb_eliminar"), QStringLiteral("Borrar"));
    cb_modificar = browseButton(this, QStringLiteral("cb_modificar"), QStringLiteral("Modificar"));
    cb_2 = browseButton(this, QStringLiteral("cb_2"), QStringLiteral("Agregar"));

    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableButtons(); });
    rt::connectEvent(cb_5, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_2_clicked(); });
    rt::connectEvent(cb_modificar, &QPushButton::clicked, this, QStringLiteral("clicked"),
                     [this] { cb_modificar_clicked(); });
    connectStepClick(cb_eliminar, this, [this] { cb_eliminar_clicked(); });
}

rt::SearchBox *RecordBrowse::createSearchBox(const QString &name)
{
    constexpr int kSearchLength = 26;
    rt::SearchBox *box = rt::SearchBox::anyText(this, name, kSearchLength);
    box->setSelectionGrid(dw_1);
    return box;
}

void RecordBrowse::cb_2_clicked()
{
    // what the form gets is worked out first, also when the step then stops
    const rt::WindowParm parm = newRecordParm();
    if (stepStopped(Step::Add))
        return;
    openWindow(m_formClass, this, parm);
    formOpened(Step::Add);
}

void RecordBrowse::cb_modificar_clicked()
{
    const std::optional<rt::WindowParm> parm = selectedRecordParm();
    if (!parm || stepStopped(Step::Change))
        return;
    openWindow(m_formClass, this, *parm);
    formOpened(Step::Change);
}

void RecordBrowse::cb_eliminar_clicked()
{
    // the row and its record are taken before the question
    const long row = selectedRow();
    std::optional<RecordDeletion> deletion = selectedDeletion();
    rt::Transaction *sqlca = sqlcaTransaction();
    if (!deletion || !sqlca || stepStopped(Step::Delete))
        return;
    DeleteResult result;
    do {
        // a record that gained rows after the question is asked about again, as it is now
        if (!confirmDeletion(*deletion))
            return;
        result = runDeletion(*sqlca, *deletion);
    } while (result.outcome == DeleteOutcome::Changed);
    if (result.outcome == DeleteOutcome::Failed) {
        deleteFailed(result);
        return;
    }
    recordDeleted(row, result.outcome);
}

void RecordBrowse::dw_1_doubleclicked(long)
{
    cb_modificar_clicked();
}

rt::WindowParm RecordBrowse::newRecordParm()
{
    return {};
}

void RecordBrowse::formOpened(Step) {}

bool RecordBrowse::stepStopped(Step) const
{
    return false;
}

bool RecordBrowse::confirmDeletion(RecordDeletion &)
{
    return confirmDelete();
}

void RecordBrowse::deleteFailed(const DeleteResult &result)
{
    f_captura_error(result.error);
}

void RecordBrowse::enableButtons()
{
    const bool rows = hasRows();
    cb_modificar->setEnabled(rows);
    cb_eliminar->setEnabled(rows);
}

bool RecordBrowse::hasRows() const
{
    return dw_1->RowCount() >= 1;
}

long RecordBrowse::selectedRow() const
{
    return dw_1->GetSelectedRow(0);
}

std::optional<std::int64_t> RecordBrowse::selectedNumber(const QString &column) const
{
    const long row = selectedRow();
    if (row < 1)
        return std::nullopt;
    const rt::Value number = dw_1->GetItemDecimal(row, column);
    if (number.isNull())
        return std::nullopt;
    return rt::truncateToPlaces(number.toDecimal(), 0).convert_to<long long>();
}

std::optional<rt::WindowParm> RecordBrowse::selectedNumberParm(const QString &column) const
{
    const std::optional<std::int64_t> number = selectedNumber(column);
    if (!number)
        return std::nullopt;
    return rt::WindowParm::fromNumber(double(*number));
}

std::optional<RecordDeletion> RecordBrowse::selectedNumberDeletion(const QString &table, const QString &keyColumn,
                                                                   const QString &listColumn) const
{
    const std::optional<std::int64_t> key = selectedNumber(listColumn);
    if (!key)
        return std::nullopt;
    return RecordDeletion{QStringLiteral("delete from %1 where %2 = :clave").arg(table, keyColumn),
                          {{QStringLiteral("clave"), rt::Value(rt::Decimal(static_cast<long long>(*key)))}}};
}

bool RecordBrowse::keyLeavesFilter(int virtualKey)
{
    return virtualKey == rt::vk::Up || virtualKey == rt::vk::Down || virtualKey == rt::vk::Tab;
}

long RecordBrowse::listErrordb() const
{
    const auto *list = qobject_cast<const u_base_datagrid *>(dw_1);
    return list ? list->errordb : 0;
}

void RecordBrowse::selectFirstRow()
{
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
}

void RecordBrowse::filterAndSort(const QString &filter, const QString &sort)
{
    dw_1->SelectRow(0, false);
    dw_1->SetFilter(filter);
    dw_1->Filter();
    dw_1->SetSort(sort);
    dw_1->Sort();
    dw_1->SelectRow(1, true);
}
