/*
 * Runs the login dialog. It starts with an idle picture, reveals the user and password boxes when
 * the pointer enters ole_2, and falls back to the idle picture when the timer finds both boxes
 * empty. Clicking p_2, or Enter while it is visible, reads the profile from the settings, fills
 * the global sqlca, connects and compares the schema steps; only an equal schema leads on to
 * storing the user name and opening the main window. A failed connection or a schema mismatch is
 * shown in a box and puts the focus back on the password for another try.
 */
#include "startup/w_control_login.h"
#include "startup/application_icon.h"

#include <QLineEdit>

#include "runtime/window/dialogs.h"
#include "runtime/window/event_dispatch.h"
#include "runtime/window/image_button.h"
#include "runtime/window/layout_units.h"
#include "runtime/window/legacy_color.h"
#include "runtime/window/picture.h"
#include "runtime/desktop/registry.h"
#include "runtime/sql/sqlfailure.h"
#include "runtime/window/virtual_keys.h"
#include "globals/globals.h"
#include "startup/f_verifica_version.h"
#include "startup/login_dbparm.h"
#include "startup/open_window.h"
#include "startup/schema_steps.h"
#include "startup/uo_transaction.h"
#include "runtime/window/desktop_font.h"

namespace {

constexpr double kIdleAfterSeconds = 7;

QFont tahoma10()
{
    return rt::desktopFont(QStringLiteral("Tahoma"), 10);
}

QLineEdit *createBox(QWidget *window, const QString &name, const QRect &units)
{
    auto *box = new QLineEdit(window);
    box->setObjectName(name);
    rt::setUnitGeometry(box, units);
    box->setFrame(false);
    box->setFont(tahoma10());
    rt::setTextColor(box, rt::kColorWindowText);
    // The boxes start hidden, in keeping with the idle look, until ole_2_mouseenter shows them.
    box->hide();
    box->raise();
    return box;
}

// The result of the read is not checked, so a missing setting comes back as an empty text.
QString registryValue(const QString &name)
{
    QString value;
    rt::registryGet(globals::llave, name, value);
    return value;
}

} // namespace

w_control_login::w_control_login() : rt::Window(Kind::Response)
{
    setWindowTitle(QStringLiteral("Login"));
    setWindowIcon(applicationIcon());
    setFrameStyle(rt::FrameStyle{true, true, false, false, false});
    setUnitGeometry(0, 0, 2043, 1296);
    setCentered(true);
    setBackColor(rt::kColorButtonFace);
    createControls();
}

void w_control_login::createControls()
{
    p_2 = new rt::Picture(this);
    p_2->setObjectName(QStringLiteral("p_2"));
    rt::setUnitGeometry(p_2, QRect(1897, 876, 96, 84));
    p_2->hide();
    rt::connectEvent(p_2, &rt::Picture::clicked, this, QStringLiteral("clicked"), [this] { p_2_clicked(); });

    p_1 = new rt::Picture(this);
    p_1->setObjectName(QStringLiteral("p_1"));
    rt::setUnitGeometry(p_1, QRect(859, 0, 1157, 1064));

    ole_2 = new rt::ImageButton(this);
    ole_2->setObjectName(QStringLiteral("ole_2"));
    rt::setUnitGeometry(ole_2, QRect(178, 292, 521, 480));
    ole_2->setFont(tahoma10());
    rt::connectEvent(ole_2, &rt::ImageButton::mouseenter, this, QStringLiteral("mouseenter"),
                     [this] { ole_2_mouseenter(); });
    rt::connectEvent(ole_2, &rt::ImageButton::clicked, this, QStringLiteral("clicked"), [this] { ole_2_clicked(); });

    globals::addSkinControl(this, QRect(0, 8, 146, 128));

    sle_usuario = createBox(this, QStringLiteral("sle_usuario"), QRect(1344, 740, 480, 64));
    sle_password = createBox(this, QStringLiteral("sle_password"), QRect(1339, 880, 480, 64));
    sle_password->setEchoMode(QLineEdit::Password);

    // the login picture and the boxes lie on the large picture and are drawn over it
    p_2->raise();
    sle_usuario->raise();
    sle_password->raise();
    applyTabOrder({{sle_usuario, 10}, {sle_password, 10}, {ole_2, 60}});
}

// Sets the idle pictures and restores the last user's name into its box, which is still hidden at
// this point.
void w_control_login::open()
{
    globals::skinBlock(this);
    p_1->setPictureName(QStringLiteral("loff.dll"));
    p_2->setPictureName(QStringLiteral("blogin.dll"));
    ole_2->setProperty("pictureurl", QStringLiteral("uoff.dll"));
    ole_2->setProperty("pictureoverurl", QStringLiteral("uon.dll"));
    QString lastUser;
    // Only a result of 1 counts as a value read; otherwise the box stays empty.
    if (rt::registryGet(globals::llave, QStringLiteral("last_user"), lastUser) == 1)
        sle_usuario->setText(lastUser);
}

void w_control_login::key(int keyCode, unsigned)
{
    // Enter counts only while the login picture is visible, so in the idle look it does not start
    // a connection with boxes the user cannot see.
    if (p_2->isVisible() && keyCode == rt::vk::Enter)
        p_2_clicked();
    if (keyCode == rt::vk::F12)
        openWindow(QStringLiteral("w_perfil_conneccion"));
}

void w_control_login::ole_2_mouseenter()
{
    p_1->setPictureName(QStringLiteral("lon.dll"));
    p_2->show();
    sle_usuario->show();
    sle_password->show();
    // The boxes must be shown before this, since a hidden widget cannot take the keyboard focus.
    focusFirstEmptyBox();
    ole_2->setProperty("pictureurl", QStringLiteral("uon.dll"));
    // Both states get the same picture, so ole_2 looks the same with or without the pointer while
    // the boxes are shown; showIdleLook puts the difference back.
    ole_2->setProperty("pictureoverurl", QStringLiteral("uon.dll"));
    // The class name is needed because the timer() declared in this class hides the base method
    // that takes the seconds.
    Window::timer(kIdleAfterSeconds);
}

void w_control_login::ole_2_clicked()
{
    focusFirstEmptyBox();
}

// Text in either box keeps the login look. A name restored by open() is therefore enough to
// prevent the return to the idle look until the user clears it.
void w_control_login::timer()
{
    if (!sle_usuario->text().isEmpty() || !sle_password->text().isEmpty())
        return;
    showIdleLook();
}

// Undoes what ole_2_mouseenter did, so the two must be changed together: a picture or box switched
// in one needs its counterpart in the other.
void w_control_login::showIdleLook()
{
    p_1->setPictureName(QStringLiteral("loff.dll"));
    p_2->hide();
    sle_usuario->clear();
    sle_password->clear();
    sle_usuario->hide();
    sle_password->hide();
    ole_2->setProperty("pictureurl", QStringLiteral("uoff.dll"));
    ole_2->setProperty("pictureoverurl", QStringLiteral("uon.dll"));
}

// With a restored user name the focus goes straight to the password. It also goes there when both
// boxes are filled.
void w_control_login::focusFirstEmptyBox()
{
    if (sle_usuario->text().isEmpty())
        sle_usuario->setFocus(Qt::OtherFocusReason);
    else
        sle_password->setFocus(Qt::OtherFocusReason);
}

LoginProfile w_control_login::readProfile() const
{
    // read again at every attempt: a profile saved with F12 counts from the next one
    LoginProfile profile;
    profile.db_name = registryValue(QStringLiteral("db_name"));
    profile.db_driver = registryValue(QStringLiteral("db_driver"));
    profile.db_server = registryValue(QStringLiteral("db_server"));
    profile.dbms = registryValue(QStringLiteral("db_dbms"));
    profile.db_port = registryValue(QStringLiteral("db_port"));
    return profile;
}

// Only the exact text "ODBC" takes the first branch; any other value, an empty one or "odbc"
// included, connects through JDBC. The user and password go inside the parameter text for ODBC,
// but into logid and logpass for JDBC.
void w_control_login::prepareConnection(const LoginProfile &profile)
{
    uo_transaction &sqlca = *globals::sqlca;
    if (profile.dbms == QLatin1String("ODBC")) {
        // The driver is replaced in a copy, so the stored legacy name is translated for this
        // connection only and the profile keeps its own text.
        LoginProfile odbc = profile;
        odbc.db_driver = odbcDriverFor(profile.db_driver, registryValue(QStringLiteral("odbc_driver")));
        sqlca.setDbms(profile.dbms);
        sqlca.setDbparm(odbcLoginDbparm(odbc, sle_usuario->text(), sle_password->text()));
    } else {
        sqlca.setDbms(QStringLiteral("JDBC"));
        sqlca.setLogpass(sle_password->text());
        sqlca.setLogid(sle_usuario->text());
        sqlca.setDbparm(jdbcLoginDbparm(profile));
    }
    // Statements now run inside a transaction until a script ends it; StandaloneRead lifts this
    // for the length of its own read.
    sqlca.setAutocommit(false);
}

void w_control_login::p_2_clicked()
{
    if (!globals::sqlca)
        return;
    const LoginProfile profile = readProfile();
    // The parameters must be set before connect(), which takes no arguments and works from what
    // the transaction holds.
    prepareConnection(profile);
    globals::sqlca->connect();
    if (globals::sqlca->sqlcode() != 0) {
        reportFailedConnect();
        return;
    }
    // Both mismatches end the attempt before the user name is stored or the main window opened.
    switch (schemaVersionOf(*globals::sqlca)) {
    case SchemaVersion::Older:
        refuseOlderDatabase(profile.db_name);
        return;
    case SchemaVersion::Newer:
        refuseNewerDatabase();
        return;
    case SchemaVersion::Same:
        break;
    }
    // The name is kept only after a successful connection and schema check, so a mistyped user
    // does not replace the last good one.
    rt::registrySet(globals::llave, QStringLiteral("last_user"), sle_usuario->text());
    globals::loginid = sle_usuario->text();
    set_entorno();
}

// Three known codes get a message of their own; for the rest the user sees the error text of the
// transaction itself.
void w_control_login::reportFailedConnect()
{
    QString text;
    switch (globals::sqlca->sqldbcode()) {
    case rt::legacyDbCode::authenticationFailed:
        text = QStringLiteral("Autentificacion fallida para el usuario ") + sle_usuario->text();
        break;
    case rt::legacyDbCode::passwordRequired:
        text = QStringLiteral("Un password es necesario para esta conexion");
        break;
    case rt::legacyDbCode::missingConnectData:
        text = QStringLiteral("No se completaron datos necesarios para satisfacer el pedido");
        break;
    default:
        text = globals::sqlca->sqlerrtext();
        break;
    }
    rt::messageBox(QStringLiteral("Error"), text);
    sle_password->setFocus(Qt::OtherFocusReason);
}

// A database the program is newer than would fail in the windows that need what it lacks: the
// login ends there, as a failed one does, and names the command that brings the database up.
void w_control_login::refuseOlderDatabase(const QString &database)
{
    // The connection is closed before the box appears, so it is not held open while the user
    // reads.
    globals::sqlca->disconnect();
    rt::messageBox(QStringLiteral("Base de datos"),
                   QStringLiteral("La base de datos está en una versión anterior a la de este programa. Pida a quien "
                                  "la administra que la actualice con:\n\n"
                                  "scripts/pg build <carpeta> %1 db/main db/rights/main")
                       .arg(database));
    sle_password->setFocus(Qt::OtherFocusReason);
}

// A database a newer program has updated would fail this one where it calls what the database no
// longer has. The build the database publishes is most likely that program: the version check
// hands it over to the updater first, as the main window would have, and the login then ends as
// for an older database.
void w_control_login::refuseNewerDatabase()
{
    // This must come before the disconnect, because the version check reads its rows through the
    // same sqlca. Its result is not used: the login is refused either way, and when no other build
    // is published only the box below appears.
    f_verifica_version();
    globals::sqlca->disconnect();
    rt::messageBox(QStringLiteral("Base de datos"),
                   QStringLiteral("La base de datos está en una versión posterior a la de este programa. Actualice "
                                  "este programa antes de usarlo."));
    sle_password->setFocus(Qt::OtherFocusReason);
}

// Reached only from p_2_clicked, with sqlca connected and loginid set. The window is opened by
// name through openWindow, so a class that is not registered is reported to the user.
void w_control_login::set_entorno()
{
    openWindow(QStringLiteral("w_principal_zevadizoduvov"));
}
