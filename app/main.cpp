// The program: registers every library's windows and data objects, then runs the application object.
#include <cstdio>
#include <memory>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include "basewindows/register.h"
#include "migration/register.h"
#include "runtime/desktop/desktop_look.h"
#include "runtime/desktop/toolkit_translations.h"
#include "shell/register.h"
#include "shell/zevadizoduvov.h"

namespace {

// Milliseconds the process had run when main() began (from the kernel's process start time), so
// the start-up time counts loading the program and its libraries too; 0 when unknown.
qint64 msBeforeMain()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return 0;
    // the command name may hold blanks: the fields are counted after its closing parenthesis
    const QByteArray fields = stat.readAll();
    const QList<QByteArray> afterName = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
    const double startedAt = afterName.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return now > startedAt ? qint64((now - startedAt) * 1000) : 0;
}

// With INTL_STARTUP_TIMING set, tells on stderr when the first window (the splash, when the
// program has one) and the login window showed, counted from the process start: the measure of
// the start-up goal. Nothing is written otherwise.
class StartupTiming : public QObject
{
public:
    StartupTiming() : m_beforeMain(msBeforeMain()) { m_sinceMain.start(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        if (!m_firstShown) {
            m_firstShown = true;
            report("Primera ventana", watched->objectName());
        }
        if (watched->objectName() == QLatin1String("w_control_login")) {
            report("Ventana de ingreso", watched->objectName());
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    void report(const char *what, const QString &name) const
    {
        std::fprintf(stderr, "%s (%s) visible a los %lld ms del inicio del proceso\n", what, qPrintable(name),
                     static_cast<long long>(m_beforeMain + m_sinceMain.elapsed()));
    }

    qint64 m_beforeMain;
    QElapsedTimer m_sinceMain;
    bool m_firstShown = false;
};

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<StartupTiming> timing;
    if (qEnvironmentVariableIsSet("INTL_STARTUP_TIMING"))
        timing = std::make_unique<StartupTiming>();

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    rt::installToolkitTranslations();
    rt::installDesktopLook();
    if (timing)
        app.installEventFilter(timing.get());

    registerAncestros();
    registerMigration();
    registerZevadizoduvov();

    zevadizoduvov application;
    return application.run(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
}
