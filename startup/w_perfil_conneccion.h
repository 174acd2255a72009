#pragma once

#include "runtime/window/window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Views and edits the main database's connection profile: database name, server, driver, port
// and whether the connection goes through JDBC or ODBC, five settings under `llave` that the
// login reads at every attempt. Opened by F12 in the login window.
class w_perfil_conneccion : public rt::Window
{
    Q_OBJECT
public:
    w_perfil_conneccion();

    QString loadskin;   // kept for the skin control; nothing reads it

protected:
    void open() override;

private:
    void createControls();
    void op_jdbc_clicked();
    void op_odbc_clicked();
    void cb_1_clicked();
    // Writes the five settings; on the first one refused, names it and answers false.
    bool saveProfile(QString *refused);

    QFrame *ole_skin = nullptr;
    QPushButton *cb_cerrar = nullptr;
    QPushButton *cb_1 = nullptr;
    QLabel *st_9 = nullptr;
    QLabel *st_8 = nullptr;
    QLineEdit *db_port = nullptr;
    QLabel *st_5 = nullptr;
    QLineEdit *db_driver = nullptr;
    QRadioButton *op_jdbc = nullptr;
    QRadioButton *op_odbc = nullptr;
    QLabel *st_2 = nullptr;
    QLabel *st_1 = nullptr;
    QLineEdit *db_name = nullptr;
    QLineEdit *db_server = nullptr;
};
