/*
 * Builds the profile form, fills it from the registry when it opens and writes the five settings
 * back when cb_1 is clicked. The constructor creates the controls with default texts, and the open
 * event then replaces those for which a setting exists. Both reading and writing go through the
 * global llave, which is set to the settings key immediately before each use. Picking a radio
 * button only changes the driver text on screen; nothing is stored until saveProfile runs.
 */
#include "startup/w_perfil_conneccion.h"
#include "startup/application_icon.h"

#include "globals/colours.h"
#include "startup/login_dbparm.h"

#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/desktop/registry.h"
#include "globals/globals.h"
#include "runtime/window/desktop_font.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kJdbcDriver = QStringLiteral("org.postgresql.Driver");
// A second name for the shared constant, so the ODBC driver text put in the box cannot drift from
// it.
const QString &kOdbcDriver = kLegacyOdbcDriver;
const QString kTitle = QStringLiteral("Perfil de Coneccion");

// Takes and returns the control's own type, so a helper can create, place and keep a QLabel or
// QLineEdit in one expression without a cast. The rectangle is x, y, width, height in layout
// units, not pixels.
template <typename W>
W *place(W *control, const QString &name, const QRect &units, int pointSize)
{
    control->setObjectName(name);
    control->setFont(rt::desktopFont(QStringLiteral("Arial"), pointSize));
    rt::setUnitGeometry(control, units);
    return control;
}

QLabel *staticText(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *label = place(new QLabel(text, parent), name, units, 10);
    rt::setBackColor(label, colours::kHeaderBlue);
    rt::setTextColor(label, colours::kWhite);
    return label;
}

QLineEdit *edit(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *line = place(new QLineEdit(text, parent), name, units, 10);
    rt::setTextColor(line, rt::kColorWindowText);
    return line;
}

QRadioButton *radio(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    auto *button = place(new QRadioButton(text, parent), name, units, 10);
    rt::setTextColor(button, rt::kColorWindowText);
    rt::setBackColor(button, rt::kColorButtonFace);
    return button;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QRect &units)
{
    return place(new QPushButton(text, parent), name, units, 8);
}

// Reads a setting into a text; a missing one leaves the text as it was.
void readInto(const QString &name, QLineEdit *target)
{
    // The current text seeds the value, so the default from createControls survives a missing
    // setting: db_port stays "5432" on a first start.
    QString value = target->text();
    rt::registryGet(globals::llave, name, value);
    target->setText(value);
}

} // namespace

w_perfil_conneccion::w_perfil_conneccion() : rt::Window(Kind::Main)
{
    setWindowTitle(kTitle);
    setWindowIcon(applicationIcon());
    setFrameStyle({.titleBar = true, .controlMenu = true, .minimizeBox = true, .maximizeBox = false,
                   .resizable = true});
    setBackColor(rt::kColorButtonFace);
    setUnitGeometry(0, 0, 1746, 648);
    setCentered(true);
    createControls();
}

// Must run in the constructor: the open event writes straight into these boxes and buttons without
// testing the pointers.
void w_perfil_conneccion::createControls()
{
    ole_skin = new QFrame(this);
    ole_skin->setObjectName(QStringLiteral("ole_skin"));
    ole_skin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rt::setUnitGeometry(ole_skin, QRect(1394, 504, 146, 128));

    cb_cerrar = button(this, QStringLiteral("cb_cerrar"), QStringLiteral("Cerrar"), QRect(1147, 420, 261, 80));
    cb_1 = button(this, QStringLiteral("cb_1"), QStringLiteral("Guardar"), QRect(869, 420, 261, 80));
    st_9 = staticText(this, QStringLiteral("st_9"), QStringLiteral("DBMS"), QRect(379, 32, 187, 64));
    st_8 = staticText(this, QStringLiteral("st_8"), QStringLiteral("Port"), QRect(384, 428, 123, 64));
    db_port = edit(this, QStringLiteral("db_port"), QStringLiteral("5432"), QRect(594, 420, 242, 80));
    st_5 = staticText(this, QStringLiteral("st_5"), QStringLiteral("Driver"), QRect(379, 128, 183, 64));
    db_driver = edit(this, QStringLiteral("db_driver"), kJdbcDriver, QRect(594, 120, 809, 80));
    op_jdbc = radio(this, QStringLiteral("op_jdbc"), QStringLiteral("JDBC"), QRect(855, 24, 261, 80));
    // The radio buttons share one parent, so Qt makes them exclusive and checking one clears the
    // other. JDBC starts checked to agree with the default driver text.
    op_jdbc->setChecked(true);
    op_odbc = radio(this, QStringLiteral("op_odbc"), QStringLiteral("ODBC"), QRect(1134, 24, 261, 80));
    st_2 = staticText(this, QStringLiteral("st_2"), QStringLiteral("Base"), QRect(379, 332, 192, 56));
    st_1 = staticText(this, QStringLiteral("st_1"), QStringLiteral("Server"), QRect(379, 232, 192, 56));
    db_name = edit(this, QStringLiteral("db_name"), QString(), QRect(594, 320, 809, 80));
    db_server = edit(this, QStringLiteral("db_server"), QString(), QRect(594, 220, 809, 80));

    // The numbers, not the order of creation, set the path of the Tab key: driver 10, server 20,
    // base 30, port 40. The labels carry 0.
    applyTabOrder({{ole_skin, 60}, {cb_cerrar, 50}, {cb_1, 90}, {st_9, 0}, {st_8, 0}, {db_port, 40},
                   {st_5, 0}, {db_driver, 10}, {op_jdbc, 50}, {op_odbc, 60}, {st_2, 0}, {st_1, 0},
                   {db_name, 30}, {db_server, 20}});

    // clicked, not toggled: checking a button from the open event must not replace the driver
    rt::connectEvent(op_jdbc, &QRadioButton::clicked, this, QStringLiteral("clicked"),
                     [this] { op_jdbc_clicked(); });
    rt::connectEvent(op_odbc, &QRadioButton::clicked, this, QStringLiteral("clicked"),
                     [this] { op_odbc_clicked(); });
    rt::connectEvent(cb_1, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { cb_1_clicked(); });
    // Closes without saving, so edits that cb_1 has not stored are dropped.
    rt::connectEvent(cb_cerrar, &QPushButton::clicked, this, QStringLiteral("clicked"), [this] { closeWindow(); });
}

void w_perfil_conneccion::open()
{
    globals::skinBlock(this);
    globals::llave = globals::kSettingsKey;
    readInto(QStringLiteral("db_name"), db_name);
    readInto(QStringLiteral("db_driver"), db_driver);
    readInto(QStringLiteral("db_server"), db_server);
    // The connection type has no text box, so it is read into a local text that stays empty when
    // the setting is missing.
    QString dbms;
    rt::registryGet(globals::llave, QStringLiteral("db_dbms"), dbms);
    // Only the exact text "ODBC" selects ODBC; an empty value or "odbc" falls through to JDBC.
    if (dbms == QLatin1String("ODBC"))
        op_odbc->setChecked(true);
    else
        op_jdbc->setChecked(true);
    readInto(QStringLiteral("db_port"), db_port);
}

void w_perfil_conneccion::op_jdbc_clicked()
{
    // Clicking the button that is already checked also arrives here, so it puts the standard
    // driver back over a text typed by hand.
    if (op_jdbc->isChecked())
        db_driver->setText(kJdbcDriver);
}

void w_perfil_conneccion::op_odbc_clicked()
{
    if (op_odbc->isChecked())
        db_driver->setText(kOdbcDriver);
}

void w_perfil_conneccion::cb_1_clicked()
{
    // Filled only when saveProfile fails, with the name of the setting that could not be written.
    QString refused;
    if (!saveProfile(&refused)) {
        // the window stays open with what the user typed, so nothing is lost
        rt::messageBox(kTitle,
                       QStringLiteral("No se pudo guardar el perfil de conexión (valor %1) en %2.")
                           .arg(refused, rt::registryFile()),
                       rt::MessageIcon::StopSign);
        return;
    }
    closeWindow();
}

// Stores the texts exactly as typed, empty ones included. Writing stops at the first refusal and
// the earlier settings stay written: if db_server is refused, db_name and db_driver already hold
// their new values.
bool w_perfil_conneccion::saveProfile(QString *refused)
{
    // The key is shared global state, so it is set again here instead of relying on what the open
    // event left in it.
    globals::llave = globals::kSettingsKey;
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("db_name"), db_name->text()},
        {QStringLiteral("db_driver"), db_driver->text()},
        {QStringLiteral("db_server"), db_server->text()},
        {QStringLiteral("db_port"), db_port->text()},
        {QStringLiteral("db_dbms"), op_jdbc->isChecked() ? QStringLiteral("JDBC") : QStringLiteral("ODBC")},
    };
    for (const auto &[name, value] : values) {
        // An answer of 1 is the only one taken as success.
        if (rt::registrySet(globals::llave, name, value) != 1) {
            *refused = name;
            return false;
        }
    }
    return true;
}
