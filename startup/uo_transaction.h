#pragma once

#include <cstdint>

#include <QDate>
#include <QString>

#include "runtime/sql/transaction.h"

// The transaction class of every database connection: the global sqlca of the main database
// and the back-office connections. The runtime's transaction with four database routines
// declared on it; all connection work is done by the scripts that use it.
class uo_transaction : public rt::Transaction
{
    Q_OBJECT
public:
    explicit uo_transaction(QObject *parent = nullptr);

    // The routines of the main database's public schema. The arguments are declared by
    // reference; a PostgreSQL function hands back its one result, so they keep what they held.
    // A failed call leaves sqlcode -1 and answers 0 or an empty text.
    std::int32_t fn_execdyn(QString &query);
    QString sp_impresion();
    std::int32_t fn_password(QString &usuario, QString &new_pass);

    // The arguments of the back-office routine as this class declares them (25 of them).
    struct ClienteBackOffice
    {
        std::int32_t cliente = 0;
        QString descripcion;
        QString documento;
        QString digito_verificador;
        QString direccion;
        std::int16_t localidad = 0;
        std::int16_t barrio = 0;
        QString telefono;
        QString celular;
        QString fax;
        QString email;
        std::int16_t condicion_venta = 0;
        rt::Value limite_credito = rt::Value::null(rt::ValueType::Decimal);
        QDate fecha_limite_credito;
        std::int16_t morosidad_dias_bloqueo = 0;
        QString contacto;
        std::int16_t lista = 0;
        std::int16_t zona = 0;
        QString pago_iva;
        std::int16_t tipo_cliente = 0;
        std::int16_t canal = 0;
        std::int32_t agente = 0;
        std::int32_t repositor = 0;
        QDate fecha_ingreso;
        std::int16_t empresa = 0;
    };
    // "admin"."sp_mm_clientes_insertar"(...) with the 25 declared arguments by name; sqlcode tells
    // how it went. The procedure's three later parameters, which this declaration lacks, go as
    // nulls so the call matches the procedure.
    void sp_mm_clientes_insertar(const ClienteBackOffice &c);
};
