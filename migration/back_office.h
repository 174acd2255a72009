#pragma once

// Access to the back-office database: one connection per button press.
//
// The back office is the ODBC data source named in ravo_param (column dsn, "ravo" by default),
// reached with the user and password of the same row; nothing of the connection is written in
// code, and the password never reaches a message. It is written only through its two
// procedures, called with every parameter named and in their order: the caller's values are
// bound, the constants stand in the statement as fixed literals.
//
// A press goes:
//
//   BackOffice office(*globals::sqlca);         // reads ravo_param through the main connection
//   if (!office.connect()) {
//       rt::messageBox(BackOffice::errorTitle, office.errorText());
//       return;                                 // the destructor releases what there is
//   }
//   for (...) {
//       if (!office.clientesInsertar(c)         // the failed call is already rolled back
//           || !office.commit()) {              // a commit is tested like any statement
//           if (office.connectionLost())        // the back office is gone: stop
//               ...
//           ...stop or go on, the caller's choice
//       }
//   }
//
// Rules every caller relies on:
// - connect(), clientesInsertar(), insertarGuia(), execute() and commit() answer true on success;
//   on failure errorText() holds the driver's message without the password.
// - A failed call or statement is rolled back at once, so the next commit never carries any of it.
// - Disconnecting never commits: what is not committed when the object goes is rolled back.
//   The destructor rolls back, disconnects and releases on every path, early returns included.
// - Every call on an object that is not connected fails with a message, and changes nothing.
//
// Callers: the migration window (every customer, the waybills of a period, the fixed test
// waybills), the customer form's push of one customer and the waybill form's transfer of one
// waybill. The waybill amount lines they send come from waybillLines() (waybill_lines.h); a
// waybill goes whole in one transaction through sendWaybill() (waybill_send.h).

#include "runtime/value/value.h"

#include <QString>

#include <memory>

namespace rt { class Transaction; }
class uo_transaction;

// The values bound in a call of sp_mm_clientes_insertar. Every other parameter is a constant of
// the statement: localidad 0, barrio 0, fax null, condicion_venta 2, fecha_limite_credito null,
// lista 1, zona 1, tipo_cliente 0, canal 0, agente 0, repositor 0, fecha_ingreso null,
// empresa null, codigo_alternativo null, latitud null, longitud null.
struct ClienteRavo
{
    rt::Value cliente = rt::Value::null(rt::ValueType::Decimal);             // customer number, whole
    rt::Value descripcion = rt::Value::null(rt::ValueType::String);          // name, sent also as contacto
    rt::Value documento = rt::Value::null(rt::ValueType::String);
    rt::Value digito_verificador = rt::Value::null(rt::ValueType::String);
    rt::Value direccion = rt::Value::null(rt::ValueType::String);
    rt::Value telefono = rt::Value::null(rt::ValueType::String);
    rt::Value celular = rt::Value::null(rt::ValueType::String);
    rt::Value email = rt::Value::null(rt::ValueType::String);
    rt::Value limite_credito = rt::Value::null(rt::ValueType::Decimal);
    rt::Value morosidad_dias_bloqueo = rt::Value::null(rt::ValueType::Long);
    rt::Value pago_iva = rt::Value::null(rt::ValueType::String);             // "S" or "E", see pagoIva()
};

// "S" (pays IVA) for a customer whose iva is "G"; "E" for any other value, empty or null.
QString pagoIva(const rt::Value &iva);

// Whether the back office's customer columns (32-bit integers of its own schema, which is not
// ours to widen) can hold this customer number. Ours take ten digits: one past their range is
// not sent, or the back office would refuse it, or store it cut down over another customer.
bool backOfficeHoldsCustomer(const rt::Value &cliente);

// What kind of waybill a line belongs to: the transfers send 2, the fixed test waybills 1.
enum class TipoGuia { Prueba = 1, Transferencia = 2 };

// The values bound in a call of sp_mm_guias (one amount line of a waybill). The constants of
// the statement: tipo_guia (by `tipo`), cliente_destino 0, empresa_asociada null, lista 1,
// moneda 2, cantidad 1, compania_embarque 0, compania_destino 0, puerto_embarque 0,
// puerto_destino 0, tipo_cobro 1, prioridad 1, u_m 1, agencia 0, observacion null, dv_ruc null.
struct GuiaRavo
{
    TipoGuia tipo = TipoGuia::Transferencia;
    rt::Value guia = rt::Value::null(rt::ValueType::String);
    rt::Value empresa = rt::Value(std::int32_t(1));                          // see empresaDeSucursal()
    rt::Value cliente = rt::Value(rt::Decimal(0));                           // customer number, whole
    rt::Value fecha_guia = rt::Value::null(rt::ValueType::Date);
    rt::Value item = rt::Value::null(rt::ValueType::Long);
    rt::Value producto = rt::Value::null(rt::ValueType::String);
    rt::Value precio_venta_iva = rt::Value::null(rt::ValueType::Decimal);
    rt::Value condicion_venta = rt::Value::null(rt::ValueType::Long);
    rt::Value factura = rt::Value::null(rt::ValueType::String);
    rt::Value peso = rt::Value(std::int32_t(1));                             // sent as peso_bruto and peso_cobrar
    rt::Value ruc = rt::Value::null(rt::ValueType::String);
    rt::Value cliente_nombre = rt::Value::null(rt::ValueType::String);
};

class BackOffice
{
public:
    // The title of the box that shows a back-office failure.
    static const QString errorTitle;

    // Reads ravo_param through `sqlca` (the main connection); nothing is connected yet.
    explicit BackOffice(rt::Transaction &sqlca);
    ~BackOffice();
    BackOffice(const BackOffice &) = delete;
    BackOffice &operator=(const BackOffice &) = delete;

    // Connects to the data source with auto-commit off.
    bool connect();
    bool isConnected() const;

    bool clientesInsertar(const ClienteRavo &cliente);
    bool insertarGuia(const GuiaRavo &linea);
    // A fixed statement on the back-office tables ("delete from guias"); sqlnrows() tells how
    // many rows it touched. A statement that touches no row succeeds.
    bool execute(const QString &statement);
    int sqlnrows() const;

    bool commit();
    void rollback();

    // The driver's message of the last failure, without the password.
    QString errorText() const { return m_errorText; }
    // Whether the last failure was the back office's session being gone (ended by the server or
    // an administrator, or no answer); the runtime could not carry the statement over to a new
    // session, so what the failed transaction held is lost with it.
    bool connectionLost() const { return m_connectionLost; }

private:
    bool failed(const QString &text, bool connectionLost);
    bool ran(int sqlcode);

    QString m_password;
    QString m_dbparm;
    std::unique_ptr<uo_transaction> m_sqlcb;
    QString m_errorText;
    bool m_connectionLost = false;
};
