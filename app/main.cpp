// The program: registers every library's windows and data objects, then runs the application.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("internacional"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));

    // Until the login window exists the program says so plainly instead of showing nothing.
    QMessageBox::information(nullptr, QStringLiteral("Internacional"),
                             QStringLiteral("El programa aún no tiene ventana de ingreso."));
    return 0;
}
