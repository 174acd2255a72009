/*
 * Lets the user set print options for a grid and then print it or export it to a workbook. Opening
 * takes the grid from the window's parameter and loads its printer, copies, orientation and paper
 * into the controls through Describe. Printing goes the other way: the choices are written into
 * the same grid with Modify, and then its store is printed. Export bypasses those options and
 * saves the store's rows to a chosen file. The methods that need the grid get it through grid(),
 * which raises a runtime error when there is none.
 */
#include "grid/w_impresion.h"

#include <cstdint>
#include <optional>

#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "globals/colours.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/expr/expression.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/print/paper_sizes.h"
#include "runtime/print/print_job.h"
#include "runtime/window/system_error.h"
#include "runtime/print/workbook.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

namespace {

constexpr int kNullObjectReference = 2;          // the runtime's error number
// Also limits the paper name, as both display fields come from displayOnly. QLineEdit cuts longer
// text, so a longer name shows only its first 38 characters.
constexpr int kPrinterNameLimit = 38;
constexpr int kPageRangeLimit = 25;
// Ask before replacing a file; no read-only file.
constexpr int kSaveFlags = 32770;
const QString kPrintErrorTitle = QStringLiteral("Error de Impresion");
const QString kExportTitle = QStringLiteral("Exportar a Excel");

// Returns the control with its own type, so creation and placing fit in one expression. It sets
// Arial; a caller wanting another font must set it afterwards, as caption does.
template <typename W>
W *place(W *control, const QString &name, const QRect &units)
{
    control->setObjectName(name);
    control->setFont(rt::desktopFont(QStringLiteral("Arial"), 8));
    rt::setUnitGeometry(control, units);
    return control;
}

// The white caption laid over the top edge of a group's frame.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *label = place(new QLabel(text, parent), name, units);
    label->setFont(rt::desktopFont(QStringLiteral("Tahoma"), 8));
    label->setAlignment(Qt::AlignCenter);
    rt::setBackColor(label, colours::kHeaderBlue);
    rt::setTextColor(label, colours::kWhite);
    return label;
}

QLineEdit *displayOnly(QWidget *parent, const QString &name, const QRect &units)
{
    auto *edit = place(new QLineEdit(parent), name, units);
    edit->setMaxLength(kPrinterNameLimit);
    edit->setReadOnly(true);
    return edit;
}

// The caller must add the button to a QButtonGroup, otherwise nothing unchecks it when another is
// chosen.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *button = place(new QRadioButton(text, parent), name, units);
    // each button belongs to its frame's group, not to every radio button of the window
    button->setAutoExclusive(false);
    return button;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QRect &units)
{
    auto *box = place(new QGroupBox(parent), name, units);
    // Needed because placeGroups creates the frames last, and Qt stacks a newer sibling on top of
    // older ones.
    box->lower();   // frames stand behind the controls they hold
    return box;
}

// A Describe answer with "no value" and "no such property" as an empty text.
QString describeValue(const rt::DataGrid &grid, const QString &path)
{
    const QString value = grid.Describe(path);
    return value == QLatin1String("?") || value == QLatin1String("!") ? QString() : value;
}

// Keeps "no value" apart from zero: "0" gives 0, while "?", "!" and text that is not a number give
// nullopt. Orientation depends on this, since 0 is one of its choices.
std::optional<int> describeNumber(const rt::DataGrid &grid, const QString &path)
{
    bool ok = false;
    const int number = describeValue(grid, path).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void reportFailure(const QString &title, const QString &text)
{
    rt::messageBox(title, text, rt::MessageIcon::StopSign, rt::MessageButtons::OK);
}

} // namespace

w_impresion::w_impresion() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Impresion"));
    setFrameStyle({.titleBar = true, .controlMenu = true});
    setBackColor(rt::kColorButtonFace);
    setUnitGeometry(0, 0, 1760, 1400);
    setCentered(true);
    createControls();
}

// Controls are created before placeGroups and connectEvents, which use their pointers.
void w_impresion::createControls()
{
    em_4 = place(new QSpinBox(this), QStringLiteral("em_4"), QRect(1280, 612, 260, 84));
    // The spin box holds any value set later within 1 to 99, so what imprimir writes as copies
    // stays in that range.
    em_4->setRange(1, 99);
    em_4->setValue(1);
    st_7 = caption(this, QStringLiteral("st_7"), QStringLiteral("Orientacion"), QRect(991, 744, 380, 64));
    st_6 = caption(this, QStringLiteral("st_6"), QStringLiteral("Copias"), QRect(991, 520, 380, 64));
    st_5 = caption(this, QStringLiteral("st_5"), QStringLiteral("Paginas"), QRect(73, 520, 380, 64));
    st_4 = caption(this, QStringLiteral("st_4"), QStringLiteral("Papel"), QRect(73, 280, 380, 64));
    st_1 = caption(this, QStringLiteral("st_1"), QStringLiteral("Impresora"), QRect(73, 20, 380, 64));

    ole_skin = place(new QFrame(this), QStringLiteral("ole_skin"), QRect(37, 1136, 146, 128));
    ole_skin->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    cb_4 = place(new QPushButton(QStringLiteral("&Exportar a Excel"), this), QStringLiteral("cb_4"),
                 QRect(475, 1148, 480, 104));
    em_3 = displayOnly(this, QStringLiteral("em_3"), QRect(110, 380, 1540, 84));
    rb_5 = radio(this, QStringLiteral("rb_5"), QStringLiteral("&Vertical"), QRect(1065, 1000, 550, 72));
    st_2 = place(new QLabel(QStringLiteral("Indique las páginas por Ej.: 1,3,5 o 4-9"), this), QStringLiteral("st_2"),
                 QRect(110, 860, 800, 136));
    st_2->setWordWrap(true);
    st_2->setEnabled(false);
    rb_4 = radio(this, QStringLiteral("rb_4"), QStringLiteral("&Horizontal"), QRect(1065, 916, 550, 72));
    rb_3 = radio(this, QStringLiteral("rb_3"), QStringLiteral("&Omisión"), QRect(1065, 832, 550, 72));
    st_3 = place(new QLabel(QStringLiteral("Cantidad"), this), QStringLiteral("st_3"), QRect(1028, 624, 230, 64));
    st_3->setEnabled(false);
    em_2 = place(new QLineEdit(this), QStringLiteral("em_2"), QRect(475, 720, 420, 84));
    em_2->setMaxLength(kPageRangeLimit);
    // Matches rb_1 being checked at the start. Checking a button from code does not emit clicked,
    // so rb_1_clicked does not run to do this.
    em_2->setEnabled(false);
    rb_2 = radio(this, QStringLiteral("rb_2"), QStringLiteral("Pági&nas"), QRect(110, 728, 340, 72));
    rb_1 = radio(this, QStringLiteral("rb_1"), QStringLiteral("&Todo"), QRect(110, 628, 340, 72));
    rb_1->setChecked(true);
    em_1 = displayOnly(this, QStringLiteral("em_1"), QRect(110, 124, 1120, 84));
    cb_3 = place(new QPushButton(QStringLiteral("&Propiedades"), this), QStringLiteral("cb_3"),
                 QRect(1262, 116, 388, 100));
    cb_2 = place(new QPushButton(QStringLiteral("&Cancelar"), this), QStringLiteral("cb_2"),
                 QRect(987, 1148, 320, 104));
    cb_1 = place(new QPushButton(QStringLiteral("&Imprimir"), this), QStringLiteral("cb_1"),
                 QRect(1339, 1148, 348, 104));
    placeGroups();
    connectEvents();
}

// The radio buttons are children of the window, not of the frames, so the frames give them no
// grouping. The two button groups do: one for the page choice, one for the orientation.
void w_impresion::placeGroups()
{
    gb_5 = frame(this, QStringLiteral("gb_5"), QRect(37, 312, 1650, 188));
    gb_3 = frame(this, QStringLiteral("gb_3"), QRect(955, 776, 732, 320));
    gb_2 = frame(this, QStringLiteral("gb_2"), QRect(955, 552, 732, 184));
    gb_1 = frame(this, QStringLiteral("gb_1"), QRect(37, 552, 882, 544));
    gb_4 = frame(this, QStringLiteral("gb_4"), QRect(37, 52, 1650, 220));

    m_pages = new QButtonGroup(this);
    m_pages->addButton(rb_1);
    m_pages->addButton(rb_2);
    m_orientation = new QButtonGroup(this);
    m_orientation->addButton(rb_3);
    m_orientation->addButton(rb_4);
    m_orientation->addButton(rb_5);
}

// Only the page buttons need a handler, as they switch the range box. The orientation buttons are
// simply read when printing starts.
void w_impresion::connectEvents()
{
    setDefaultButton(cb_1);
    setCancelButton(cb_2);
    const QString clicked = QStringLiteral("clicked");
    rt::connectEvent(cb_1, &QPushButton::clicked, this, clicked, [this] { cb_1_clicked(); });
    rt::connectEvent(cb_2, &QPushButton::clicked, this, clicked, [this] { cb_2_clicked(); });
    rt::connectEvent(cb_3, &QPushButton::clicked, this, clicked, [this] { cb_3_clicked(); });
    rt::connectEvent(cb_4, &QPushButton::clicked, this, clicked, [this] { cb_4_clicked(); });
    rt::connectEvent(rb_1, &QRadioButton::clicked, this, clicked, [this] { rb_1_clicked(); });
    rt::connectEvent(rb_2, &QRadioButton::clicked, this, clicked, [this] { rb_2_clicked(); });
}

// Turns a missing grid into a runtime error at the point of use, so callers can use the reference
// without a check of their own.
rt::DataGrid &w_impresion::grid() const
{
    if (!dw_1)
        throw rt::RuntimeError(kNullObjectReference, QStringLiteral("Referencia nula a un objeto"));
    return *dw_1;
}

void w_impresion::open()
{
    globals::skinBlock(this);
    // Null when the parameter is not a DataGrid; actualizar then raises the error from grid().
    dw_1 = qobject_cast<rt::DataGrid *>(parm().object());
    triggerEvent(QStringLiteral("actualizar"));
}

void w_impresion::actualizar()
{
    rt::DataGrid &g = grid();
    em_1->setText(describeValue(g, QStringLiteral("DataGrid.Printer")));
    const std::optional<int> copies = describeNumber(g, QStringLiteral("DataGrid.Print.Copies"));
    // Zero, negative or missing copies leave the box at 1. A grid set to 150 copies shows 99, the
    // top of the range.
    if (copies && *copies > 0)
        em_4->setValue(*copies);

    // The position in this array is the grid's orientation code: 0 is rb_3, 1 is rb_4, 2 is rb_5.
    // chosenOrientation holds the reverse mapping, so the two must change together.
    QRadioButton *const byOrientation[] = {rb_3, rb_4, rb_5};
    const std::optional<int> orientation = describeNumber(g, QStringLiteral("DataGrid.Print.Orientation"));
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all three are cleared and restored once the right one is set.
    m_orientation->setExclusive(false);
    for (QRadioButton *button : byOrientation)
        button->setChecked(false);
    // The range test protects the array index. A code outside 0 to 2 leaves no button checked,
    // which imprimir reads as keeping the grid's own orientation.
    if (orientation && *orientation >= 0 && *orientation <= 2)
        byOrientation[*orientation]->setChecked(true);
    m_orientation->setExclusive(true);

    // This acts on the caller's grid, not on a copy: it is switched to print preview as soon as
    // the dialog loads, before a button is pressed.
    g.Modify(QStringLiteral("DataGrid.Print.Preview=Yes"));
    triggerEvent(QStringLiteral("papel"));
}

void w_impresion::papel()
{
    // no value reads as -1, a code without a name
    is_tipo = rt::print::paperName(describeNumber(grid(), QStringLiteral("DataGrid.Print.Paper.Size")).value_or(-1));
    // The field may cut a long name, while is_tipo keeps it whole.
    em_3->setText(is_tipo);
}

// An empty text means that no button is checked; it differs from "0", the code for rb_3.
QString w_impresion::chosenOrientation() const
{
    if (rb_3->isChecked())
        return QStringLiteral("0");
    if (rb_4->isChecked())
        return QStringLiteral("1");
    if (rb_5->isChecked())
        return QStringLiteral("2");
    return QString();
}

// Returns false only when the grid refuses the typed range; the message has then been shown and
// the caller must not print.
bool w_impresion::writePages()
{
    rt::DataGrid &g = grid();
    if (rb_1->isChecked()) {
        // every page: a range left by an earlier "Páginas" must not limit this print
        g.Modify(QStringLiteral("DataGrid.Print.Page.Range = ''"));
        g.Modify(QStringLiteral("DataGrid.Print.Page.RangeInclude = 0"));
        return true;
    }
    // quoted, so that what is typed stays one value and cannot add assignments of its own
    const QString answer = g.Modify(QStringLiteral("DataGrid.Print.Page.Range = ") + rt::expr::quoted(em_2->text()));
    // Modify answers an empty text on success, so other text means the range was refused.
    if (answer.isEmpty())
        return true;
    reportFailure(kPrintErrorTitle, QStringLiteral("El Rango Especificado No es Válido"));
    return false;
}

void w_impresion::imprimir()
{
    rt::DataGrid &g = grid();
    const QString orientation = chosenOrientation();
    // The range is written first because it is the only option that can be refused: on failure
    // neither orientation nor copies have been changed in the grid.
    if (!writePages())
        return;
    // without a chosen orientation the grid keeps its own
    if (!orientation.isEmpty())
        g.Modify(QStringLiteral("DataGrid.Print.Orientation = ") + orientation);
    g.Modify(QStringLiteral("DataGrid.Print.Copies = ") + QString::number(em_4->value()));
    // The print job reads its options from the store, so the Modify calls above must come before
    // it.
    if (rt::print::printDataStore(g.store()) != 1)
        reportFailure(kPrintErrorTitle, QStringLiteral("No se pudo imprimir."));
}

void w_impresion::cb_1_clicked()
{
    triggerEvent(QStringLiteral("imprimir"));
    // Runs after a failed print or a refused range too; imprimir has shown its message by then.
    closeWindow();
}

// Pages, orientation and copies reach the grid only through imprimir, so leaving here discards
// what was chosen for them.
void w_impresion::cb_2_clicked()
{
    closeWindow();
}

void w_impresion::cb_3_clicked()
{
    rt::printSetup();
    // Read again because the setup dialog may have changed the printer; the field shows what the
    // grid now reports.
    em_1->setText(describeValue(grid(), QStringLiteral("DataGrid.Printer")));
}

void w_impresion::cb_4_clicked()
{
    rt::SaveFileRequest request;
    request.title = kExportTitle;
    // the kit writes the current workbook format, so that is the extension offered
    request.extension = QStringLiteral("xlsx");
    // the workbook written is xlsx; any other name stays possible, as the legacy "*.*" allowed
    request.filter = QStringLiteral("Archivos de Microsoft Excel (*.xlsx),*.xlsx,Todos los archivos (*.*),*.*");
    request.initialFolder = QStringLiteral("C:\\");
    request.flags = kSaveFlags;
    const rt::SaveFileResult chosen = rt::getSaveFileName(request);
    // A file dialog can change the process's current folder, so it is set back to vg_folder
    // whether or not a file was chosen. Relative file names used later depend on it.
    QDir::setCurrent(globals::vg_folder);
    if (chosen.code == 1)
        grid().store().readAllRows(); // the workbook holds the whole answer
    // The code is tested first, so a cancelled dialog neither writes a file nor reports a failure.
    // The rows must have been read completely before this call, or the workbook would hold only
    // those fetched so far.
    if (chosen.code == 1 && rt::uf_save_dw_as_excel(grid().store(), chosen.path) != 1)
        reportFailure(kExportTitle, QStringLiteral("No se pudo exportar a Excel el archivo ") + chosen.path + QLatin1Char('.'));
    closeWindow();
}

// Only the box is disabled; its text stays and returns if rb_2 is chosen again. writePages looks
// at the radio button, so the leftover text is not used.
void w_impresion::rb_1_clicked()
{
    em_2->setEnabled(false);
}

void w_impresion::rb_2_clicked()
{
    em_2->setEnabled(true);
}
