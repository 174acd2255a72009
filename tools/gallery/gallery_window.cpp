/*
 * Shows the waybills in three tabs, a grid, a form and a report preview, all reading through one
 * transaction. Loading fills the grid and the report; the form is filled by the grid, whose focus
 * change emits the waybill number that the window retrieves. A header click re-sorts and goes
 * through that same focus step, so highlight and form keep to the current row.
 */
#include "gallery_window.h"

#include "runtime/sql/transaction.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gallery {

// Needs the data object already set, since it reads the column names and positions from it.
void WaybillGrid::addSortArrows()
{
    // the arrows are computed fields that read the sort in force each time the header is painted
    const int columns = Describe(u"datagrid.column.count"_s).toInt();
    for (int c = 1; c <= columns; ++c) {
        const QString name = Describe(u"#%1.name"_s.arg(c));
        if (Describe(u"#%1.visible"_s.arg(c)) != u"1"_s)
            continue;
        // Lowercased because the sort is written with " A" or " D" and the search is for " a" or "
        // d". With "fec_rec D, guia A" in force, fec_rec gets '6' and guia '5', which Marlett
        // draws as a down and an up arrow.
        const QString test = u"pos(lower(describe('datagrid.table.sort')), '%1')"_s;
        const QString expression = u"if(%1 > 0, '5', if(%2 > 0, '6', ''))"_s.arg(test.arg(name + u" a"_s),
                                                                              test.arg(name + u" d"_s));
        Modify(u"create compute( band=header alignment=\"1\" expression=\"%1\" border=\"0\" color=\"8421504\" "
               "x=\"%2\" y=\"8\" height=\"48\" width=\"%3\" format=\"[general]\" name=%4_a font.face=\"Marlett\" "
               "font.height=\"-10\" font.weight=\"400\" background.mode=\"1\" background.color=\"553648127\" )"_s
                   .arg(expression, Describe(name + u".x"_s), Describe(name + u".width"_s), name));
    }
}

void WaybillGrid::clicked(int, int, long row, const rt::GridObject &dwo)
{
    // Captions end in "_t" and arrows in "_a"; cutting two characters from guia_t or guia_a leaves
    // the column.
    if (dwo.name.endsWith(u"_t"_s) || dwo.name.endsWith(u"_a"_s)) {
        const QString column = dwo.name.left(dwo.name.size() - 2);
        // Remembers clicks only, not the object's initial sort: the first click on fec_rec sorts
        // it ascending.
        m_sort = m_sort == column + u" A"_s ? column + u" D"_s : column + u" A"_s;
        SetSort(m_sort);
        Sort();
        // The sort may have put another waybill on the current row.
        rowfocuschanged(GetRow());
        return;
    }
    if (row > 0) {
        SelectRow(0, false);
        SelectRow(row, true);
    }
}

// Ignores its argument and asks GetRow(), so a caller cannot highlight a row that is not current.
void WaybillGrid::rowfocuschanged(long)
{
    SelectRow(0, false);
    SelectRow(GetRow(), true);
    if (GetRow() > 0)
        emit waybillChosen(GetItemString(GetRow(), u"guia"_s).toString());
}

GalleryWindow::GalleryWindow(rt::Transaction &transaction, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(u"Galería de la grilla"_s);
    m_tabs = new QTabWidget(this);
    setCentralWidget(m_tabs);

    m_grid = new WaybillGrid(m_tabs);
    m_grid->setObjectName(u"dw_1"_s);
    m_grid->setDataObject(u"d_galeria_guias"_s);
    m_grid->SetTransObject(&transaction);
    m_grid->Modify(u"datagrid.readonly=yes"_s);
    m_grid->addSortArrows();
    m_grid->setHorizontalSplit(0);
    m_tabs->addTab(m_grid, u"Grilla"_s);

    auto *formPage = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(formPage);
    m_form = new rt::DataGrid(formPage);
    m_form->setObjectName(u"dw_datos"_s);
    m_form->setDataObject(u"d_galeria_ficha"_s);
    m_form->SetTransObject(&transaction);
    m_form->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_form);
    m_tabs->addTab(formPage, u"Ficha"_s);

    m_report = new rt::DataGrid(m_tabs);
    m_report->setObjectName(u"dw_reporte"_s);
    m_report->setDataObject(u"d_galeria_reporte"_s);
    m_report->SetTransObject(&transaction);
    m_report->Modify(u"datagrid.print.preview=yes"_s);
    m_tabs->addTab(m_report, u"Vista previa"_s);

    m_status = new QLabel(this);
    statusBar()->addWidget(m_status);
    connect(m_grid, &WaybillGrid::waybillChosen, this, &GalleryWindow::showWaybill);
    resize(1180, 640);
}

long GalleryWindow::load()
{
    const long rows = m_grid->Retrieve();
    m_status->setText(rows < 0 ? u"No se pudieron leer las guías"_s : u"%1 guías"_s.arg(rows));
    // Fills the form with the first waybill shown, through waybillChosen.
    if (rows > 0)
        m_grid->rowfocuschanged(1);
    if (m_report->Retrieve() < 0)
        return -1;
    return rows;
}

void GalleryWindow::showWaybill(const QString &guia)
{
    m_form->Retrieve(rt::Value(guia));
}

bool GalleryWindow::saveScreenshots(const QString &folder)
{
    QDir().mkpath(folder);
    bool saved = true;
    const std::pair<int, QString> pages[] = {{0, u"grilla.png"_s}, {1, u"ficha.png"_s}, {2, u"vista_previa.png"_s}};
    for (const auto &[page, file] : pages) {
        m_tabs->setCurrentIndex(page);
        // Lets the newly chosen page lay out and paint before it is grabbed.
        QApplication::processEvents();
        // The save comes before `&& saved`, so one failed picture does not stop the later ones.
        saved = grab().save(QDir(folder).filePath(file)) && saved;
    }
    return saved;
}

} // namespace gallery
