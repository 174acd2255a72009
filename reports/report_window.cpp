/*
 * Builds and drives a report window from a ReportDesign: a date range, an optional parameter grid
 * and a print preview. The constructor creates the controls by name and connects them; open() then
 * moves the window, fills in today's date and lays everything out. Buscar collects the dates and
 * the parameter, showReport checks the dates, retrieves into dw_1 and maximises the window, and
 * the change in rows switches Imprimir on or off. Each resize runs layOut again, which works from
 * the outer size and the design's offsets.
 */
#include "reports/report_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basewindows/sqlca_commands.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/typed_value_refusal.h"
#include "runtime/window/date_box.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/window_registry.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

constexpr std::int64_t kLabelBack = 19081182;
constexpr std::int64_t kWhite = 16777215;
// The resize rule's constants shared by the four windows.
constexpr int kPreviewWidthMargin = 210;
// Measured from the window's right edge to the left edge of Cerrar and Imprimir, which therefore
// stay in one column.
constexpr int kRightButtonOffset = 600;
// The preview zoom: steps of 10, strictly between 50 and 200.
constexpr int kZoomStep = 10;
constexpr int kZoomAbove = 50;
constexpr int kZoomBelow = 200;

// Built on the first call and not at program start, because Qt fonts need the application object
// to exist.
const QFont &controlFont()
{
    static const QFont font = rt::desktopFont(QStringLiteral("Tahoma"), 10);
    return font;
}

} // namespace

ReportWindow::ReportWindow(const ReportDesign &design) : rt::Window(Kind::Main), m_design(design)
{
    setWindowTitle(design.title);
    setWindowIcon(QApplication::windowIcon());
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true, .maximizeBox = true});
    setBackColor(rt::kColorButtonFace);
    // created centred in the legacy program, but its open moves it at once: the move is what stays
    setUnitGeometry(0, 0, design.size.width(), design.size.height());
    // Controls come before connections, since connectEvents uses the pointers that createControls
    // fills in.
    createControls();
    connectEvents();
}

// The object name has to be set before placeOwn, which looks up the place in the design by that
// name; label() and dateBox() keep the same order.
QPushButton *ReportWindow::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFont(controlFont());
    placeOwn(b);
    return b;
}

QLabel *ReportWindow::label(const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, this);
    l->setObjectName(name);
    l->setFont(controlFont());
    rt::setBackColor(l, kLabelBack);
    rt::setTextColor(l, kWhite);
    placeOwn(l);
    return l;
}

rt::DateBox *ReportWindow::dateBox(const QString &name)
{
    auto *box = new rt::DateBox(this);
    box->setObjectName(name);
    box->setFont(controlFont());
    placeOwn(box);
    return box;
}

void ReportWindow::createControls()
{
    rt::Transaction *sqlca = sqlcaTransaction();
    // A design without a parameter object leaves dw_2 null, so code that uses the grid must test
    // the pointer first.
    if (!m_design.parameterObject.isEmpty()) {
        dw_2 = new rt::DataGrid(this);
        dw_2->setObjectName(QStringLiteral("dw_2"));
        dw_2->setFrameShape(QFrame::NoFrame);
        // one row that fits: scroll bars would only take its room
        dw_2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dw_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dw_2->setDataObject(m_design.parameterObject);
        dw_2->SetTransObject(sqlca);
        // Adds the single row the user types into; chosenParameter reads it back as row 1.
        dw_2->InsertRow(0);
        placeOwn(dw_2);
    }
    cb_primero = button(QStringLiteral("cb_primero"), QStringLiteral("<<"));
    cb_anterior = button(QStringLiteral("cb_anterior"), QStringLiteral("<"));
    cb_siguiente = button(QStringLiteral("cb_siguiente"), QStringLiteral(">"));
    cb_ultimo = button(QStringLiteral("cb_ultimo"), QStringLiteral(">>"));
    st_navegar = label(QStringLiteral("st_navegar"), QStringLiteral("Navegar"));
    st_2 = label(QStringLiteral("st_2"), QStringLiteral("Zoom"));
    cb_mas = button(QStringLiteral("cb_mas"), QStringLiteral("+"));
    cb_menos = button(QStringLiteral("cb_menos"), QStringLiteral("-"));
    em_desde = dateBox(QStringLiteral("em_desde"));
    st_1 = label(QStringLiteral("st_1"), QStringLiteral("Desde"));
    cb_3 = button(QStringLiteral("cb_3"), QStringLiteral("Imprimir"));
    cb_2 = button(QStringLiteral("cb_2"), QStringLiteral("Buscar"));
    cb_1 = button(QStringLiteral("cb_1"), QStringLiteral("Cerrar"));
    // The skin control takes its rectangle straight from the design and does not pass through
    // placeOwn, so it is not among the controls given a tab number.
    ole_skin = globals::addSkinControl(this, m_design.place(QStringLiteral("ole_skin")).units);
    st_3 = label(QStringLiteral("st_3"), QStringLiteral("Hasta"));
    em_hasta = dateBox(QStringLiteral("em_hasta"));

    dw_1 = new rt::DataGrid(this);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(m_design.reportObject);
    dw_1->SetTransObject(sqlca);
    dw_1->Modify(QStringLiteral("DataGrid.Print.Preview=Yes"));
    dw_1->Modify(QStringLiteral("DataGrid.Print.Preview.Rulers=Yes"));
    dw_1->setHSplitScroll(true);
    placeOwn(dw_1);
    // Enter runs the search unless another control takes the key.
    setDefaultButton(cb_2);
}

void ReportWindow::connectEvents()
{
    const QString clicked = QStringLiteral("clicked");
    rt::connectEvent(cb_1, &QPushButton::clicked, this, clicked, [this] { closeWindow(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, clicked, [this] { cb_2_clicked(); });
    rt::connectEvent(cb_3, &QPushButton::clicked, this, clicked, [this] { cb_3_clicked(); });
    rt::connectEvent(cb_primero, &QPushButton::clicked, this, clicked, [this] { dw_1->ScrollToRow(1); });
    rt::connectEvent(cb_anterior, &QPushButton::clicked, this, clicked, [this] { dw_1->ScrollPriorPage(); });
    rt::connectEvent(cb_siguiente, &QPushButton::clicked, this, clicked, [this] { dw_1->ScrollNextPage(); });
    // The row count is read at the moment of the click, so the button goes to the last row of the
    // latest search.
    rt::connectEvent(cb_ultimo, &QPushButton::clicked, this, clicked, [this] { dw_1->ScrollToRow(dw_1->RowCount()); });
    rt::connectEvent(cb_mas, &QPushButton::clicked, this, clicked, [this] { zoom(kZoomStep); });
    rt::connectEvent(cb_menos, &QPushButton::clicked, this, clicked, [this] { zoom(-kZoomStep); });
    // Imprimir follows the grid's own signal, so whatever changes the rows also updates the
    // button.
    connect(dw_1, &rt::DataGrid::rowsChanged, this, [this] { enableImprimir(); });
}

// A control with no place in the design keeps the geometry it has, but it is still recorded in
// m_placed and later gets tab 0.
void ReportWindow::placeOwn(QWidget *control)
{
    const ControlPlace place = m_design.place(control->objectName());
    if (!place.units.isEmpty())
        rt::setUnitGeometry(control, place.units);
    m_placed.push_back(control);
}

// Covers the controls recorded so far, so it has to run after the last one has gone through
// placeOwn.
void ReportWindow::applyDesignTabOrder()
{
    std::vector<std::pair<QWidget *, int>> order;
    for (QWidget *control : m_placed)
        order.emplace_back(control, m_design.place(control->objectName()).tab);
    applyTabOrder(order);
}

void ReportWindow::open()
{
    globals::skinBlock(this);
    // Read before layOut changes the preview's size, because the window's position comes from the
    // design size. A window 3214 wide with a preview 3045 wide opens at x = 169; after layOut the
    // preview would be 3004 wide and the result 210.
    const QRect preview = rt::unitGeometry(dw_1);
    setUnitGeometry(unitWidth() - preview.width(), unitHeight() - preview.height(), unitWidth(), unitHeight());
    const QDate today = QDate::currentDate();
    // Both ends start on today, so a search made without touching the boxes covers the current
    // day.
    em_desde->setDate(today);
    em_hasta->setDate(today);
    layOut();
    enableImprimir();
}

void ReportWindow::resize(unsigned sizeType, int newWidth, int newHeight)
{
    rt::Window::resize(sizeType, newWidth, newHeight);
    layOut();
}

// The rule works from the outer size, whatever client size the event reports. A minimised
// window can be smaller than the margins: sizes stop at zero.
void ReportWindow::layOut()
{
    // For an outer width of 3214 the preview becomes 3214 - 210 = 3004 wide, Cerrar and Imprimir
    // go to x = 2614, and Buscar, with an offset of 1020, to x = 2194. These replace the x values
    // given in the design.
    const int w = unitWidth();
    const int h = unitHeight();
    QRect preview = rt::unitGeometry(dw_1);
    preview.setSize(QSize(std::max(0, w - kPreviewWidthMargin), std::max(0, h - m_design.previewHeightMargin)));
    rt::setUnitGeometry(dw_1, preview);
    // Each helper changes one coordinate and reads the other from the control. Cerrar goes through
    // both and so follows the bottom right corner, while Buscar and Imprimir keep the design's y.
    const auto moveX = [](QWidget *control, int x) { rt::moveInUnits(control, x, rt::unitGeometry(control).y()); };
    const auto moveY = [](QWidget *control, int y) { rt::moveInUnits(control, rt::unitGeometry(control).x(), y); };
    moveX(cb_1, w - kRightButtonOffset);
    moveX(cb_2, w - m_design.buscarOffset);
    moveX(cb_3, w - kRightButtonOffset);
    // Offsets count up from the bottom edge, so the smaller one lies lower: with 420 and 400 the
    // labels start 20 units below the tops of the buttons.
    const int rowY = h - m_design.rowOffset;
    const int textY = h - m_design.textOffset;
    for (QWidget *control : {static_cast<QWidget *>(cb_1), static_cast<QWidget *>(cb_mas),
                             static_cast<QWidget *>(cb_menos)})
        moveY(control, rowY);
    moveY(st_2, textY);
    for (QWidget *control : {cb_siguiente, cb_ultimo, cb_anterior, cb_primero})
        moveY(control, rowY);
    moveY(st_navegar, textY);
}

void ReportWindow::changeEvent(QEvent *event)
{
    rt::Window::changeEvent(event);
    // Just a change back to the normal state goes on; maximising, minimising and other events stop
    // here.
    if (event->type() != QEvent::WindowStateChange || windowState() != Qt::WindowNoState)
        return;
    // restored: the window takes no size from the user's dragging again, once Qt has given
    // back its normal geometry
    QTimer::singleShot(0, this, [this] {
        // Tested again because the window may have been maximised or minimised before the timer
        // fired; fixing the size then would freeze the wrong one.
        if (windowState() == Qt::WindowNoState)
            setFixedSize(size());
    });
}

// Lifts both size limits, since a fixed size sets the minimum and the maximum alike and either
// could hold the window back. changeEvent fixes the size again when the window is restored.
void ReportWindow::maximizeWindow()
{
    if (isMaximized())
        return;
    // the window has no sizing border, so it holds a fixed size until it is maximised
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showMaximized();
}

void ReportWindow::enableImprimir()
{
    cb_3->setEnabled(dw_1->RowCount() != 0);
}

// The arguments go by position: from, to, then the parameter. A window with a parameter grid
// passes the third even when nothing was chosen, as a null, so the count stays the same from one
// search to the next.
void ReportWindow::cb_2_clicked()
{
    QVector<rt::Value> arguments{em_desde->value(), em_hasta->value()};
    if (dw_2)
        arguments.append(chosenParameter());
    showReport(arguments);
}

// Desde is tested before Hasta and the first failure returns, so two bad boxes give one message at
// a time, captioned with the label beside the box.
bool ReportWindow::datesAreReadable()
{
    // an impossible, unfinished or cleared date is refused once, with the cursor left in its
    // box: the report reads a range of two dates
    for (const auto &[box, caption] : {std::pair {em_desde, st_1}, std::pair {em_hasta, st_3}}) {
        if (!box->date()) {
            rt::showInvalidValue(box->displayText(), caption->text(),
                                 box->holdsNoDate() ? QString() : QStringLiteral("falta la fecha"));
            box->setFocus();
            return false;
        }
    }
    return true;
}

void ReportWindow::showReport(const QVector<rt::Value> &arguments)
{
    // Refused dates return before Retrieve, so the preview keeps the rows of the previous search.
    if (!datesAreReadable())
        return;
    dw_1->Retrieve(arguments);
    // Maximising does not depend on the result: an empty report also fills the screen, and the
    // message then comes up over it.
    maximizeWindow();
    if (dw_1->RowCount() < 1)
        rt::messageBox(QStringLiteral("Atencion"), QStringLiteral("No existen datos para los parametros ingresados"),
                       rt::MessageIcon::Information, rt::MessageButtons::OK);
}

// Gives a null Long when there is no grid, no row or no value. Otherwise the fraction is cut off,
// not rounded: 12.7 becomes 12.
rt::Value ReportWindow::chosenParameter()
{
    if (!dw_2 || dw_2->RowCount() < 1)
        return rt::Value::null(rt::ValueType::Long);
    // a code still being typed counts: the search must not run with the value before it
    dw_2->AcceptText();
    // Reads row 1, column 1, so a parameter object must have its code as the first column.
    const rt::Value chosen = dw_2->GetItemNumber(1, 1);
    if (chosen.isNull())
        return rt::Value::null(rt::ValueType::Long);
    return rt::Value(rt::truncateToPlaces(chosen.toDecimal(), 0));
}

// The zoom read afresh at each press, as a 16-bit whole number; outside the bounds (or
// unreadable) the preview keeps its zoom and the user hears two beeps.
void ReportWindow::zoom(int step)
{
    bool readable = false;
    // Text that is not a number gives 0, and 0 + 10 would pass the upper bound; the separate flag
    // is what refuses it.
    const int shown = dw_1->Describe(QStringLiteral("DataGrid.Print.Preview.Zoom")).trimmed().toInt(&readable);
    const auto next = static_cast<std::int16_t>(static_cast<std::int16_t>(shown) + step);
    // Just the bound in the direction of the step is tested. Going up, 180 becomes 190 but 190 is
    // refused, as 200 is not below 200; going down, 60 is refused. A zoom of 300 can still be
    // brought down to 290.
    const bool inside = step > 0 ? next < kZoomBelow : next > kZoomAbove;
    if (!readable || !inside) {
        rt::beep();
        rt::beep();
        return;
    }
    dw_1->Modify(QStringLiteral("DataGrid.Print.Preview.Zoom=") + QString::number(next));
}

// Hands the preview grid itself to the print window, so that window works on the rows shown here.
// The button is enabled just while dw_1 has rows.
void ReportWindow::cb_3_clicked()
{
    rt::WindowRegistry::openResponse(QStringLiteral("w_impresion"), this, rt::WindowParm::fromObject(dw_1));
}
