#include "waybill_fixture.h"

#include "geography/geography_dataobjects.h"
#include "runtime/transaction_paths.h"
#include "waybills/register.h"

namespace waybills_test {

namespace {

// Prices: export zone 10 type 2 is 2.50 per half kilogram up to 20 kg (100.00), then 10.00 per
// further 0.5 kg; type 1 is 7.00 flat. City 2 of 901 is zone 20 (1 kg 40.00, 2 kg 44.00, no 1.5:
// a gap), 3.00 per further kilogram. 902 has only a country row with todas 'N'. Imports from 903
// are zone 40 (0.5 kg 9.00; beyond it the export tables of zone 40: 5 kg 50.00, 4.00 per kg),
// city 2 of 903 is zone 50 (1 kg 11.00). 904 is zone 60, with an excess step and no tariff. Omega
// of 901, a city code beyond 32 bits, is zone 20 like Beta.
const char *const kWorld[] = {
    "INSERT INTO paises VALUES ('901', 'Arcadia'), ('902', 'Borduria'), ('903', 'Carpania'), ('904', 'Dorado')",
    "INSERT INTO ciudades_int VALUES ('901', 1, 'Alfa'), ('901', 2, 'Beta'), ('902', 1, 'Gamma'), ('903', 1, 'Delta'),"
    " ('903', 2, 'Epsilon'), ('903', 999999999, 'Otra ciudad'), ('904', 1, 'Zeta'), ('901', 3000000002, 'Omega')",
    "INSERT INTO destinos_pais_exportacion VALUES ('901', 'S', 10), ('902', 'N', 30), ('904', 'S', 60)",
    "INSERT INTO destinos_ciudad_exportacion VALUES ('901', 2, 20), ('901', 3000000002, 20)",
    "INSERT INTO tarifas_exportacion SELECT 10, 2, k * 0.5, k * 2.5 FROM generate_series(1, 40) AS k",
    "INSERT INTO tarifas_exportacion VALUES (10, 1, 0.5, 7.00), (20, 2, 1.0, 40.00), (20, 2, 2.0, 44.00),"
    " (40, 2, 5.0, 50.00)",
    "INSERT INTO excedentes_exportacion VALUES (10, 2, 10.00, 0.5), (20, 2, 3.00, 1), (40, 2, 4.00, 1),"
    " (60, 2, 10.00, 0.5)",
    "INSERT INTO origen_pais_importacion VALUES (40, '903', 'S')",
    "INSERT INTO origen_ciudad_importacion VALUES (50, '903', 2)",
    "INSERT INTO tarifas_importacion VALUES (40, 0.5, 9.00), (50, 1.0, 11.00)",
    "INSERT INTO tipo_envio_int VALUES (1, 'Documentos', 'DOC', null), (2, 'Paquetes', 'PAQ', null)",
    // Fuel 10 % in the first half of 2025, 20 % in the second; a period of 0 in March 2026; 5 %
    // around today. Insurance 1.5 % in 2025, a period without value in 2026's first months, 2 %
    // around today.
    "INSERT INTO fuel_int VALUES (1, 10.00, '2025-01-01', '2025-06-30'), (2, 20.00, '2025-07-01', '2025-12-31'),"
    " (3, 0, '2026-03-01', '2026-03-31'), (4, 5.00, current_date - 30, current_date + 365)",
    "INSERT INTO seguros_int VALUES (1, 1.50, '2025-01-01', '2025-12-31'), (2, null, '2026-01-01', '2026-05-31'),"
    " (3, 2.00, current_date - 30, current_date + 365)",
    "INSERT INTO clientes (clientes, descripcion, ruc, direccion, telefono, tipo, estado, iva) VALUES"
    " (1, 'Acme SA', '80000001-1', 'Calle 1', '111', 'C', 'A', 'G'),"
    " (2, 'Bodega Uno', '80000002-2', 'Calle 2', '222', 'V', 'A', 'G'),"
    " (3, 'Bodega Dos', '80000002-2', 'Calle 3', '333', 'V', 'A', 'G'),"
    " (4, 'Cerrada SRL', '80000004-4', 'Calle 4', '444', 'C', 'I', 'G'),"
    " (5, 'Sin Estado', '80000005-5', 'Calle 5', '555', null, null, 'E')",
    "INSERT INTO contactos (clientes, contacto, descripcion, telefono, direccion, empresa) VALUES"
    " (1, 1, 'Ana Acme', '901-1', 'Oficina 1', 'Acme Logistica'), (1, 2, 'Beto Acme', '901-2', 'Oficina 2', 'Acme'),"
    " (2, 1, 'Carla Bodega', '902-1', 'Deposito', 'Bodega Uno')",
    "INSERT INTO guias (guia) VALUES ('5550001')",
    "INSERT INTO guias_internacionales (guia, clientes, remi_ruc, remi_desc, remi_telefono, remi_direccion,"
    " remi_contacto, pais, ciudad, peso, tipo, tipo_servicio, fec_rec, total, cons_desc, facturamd, facturadomd,"
    " sucursal_fac) VALUES"
    " ('1000001', null, '3333333-3', 'Viajero Ocasional', '777', 'Hotel Sol', 'Recepcion', '901', 1, 1.000, 2, 'E',"
    " current_date, 5.25, 'Zapateria Norte', '100000001', null, null),"
    " ('1000002', 1, '80000001-1', 'Acme SA', '111', 'Calle 1', null, '903', 1, 0.300, 2, 'I', current_date, 9.45,"
    " 'Importadora Sur', null, null, '002'),"
    " ('2000001', 1, '80000001-1', 'Acme SA', '111', 'Calle 1', null, '901', 1, 2.000, 2, 'E', current_date, 10.50,"
    " 'Facturada Cia', '200000001', 'S', null)",
};

} // namespace

void WaybillSuite::SetUpTestSuite()
{
    openDatabase(QStringLiteral("intl_template"));
    for (const char *sql : kWorld)
        transaction_test::adminExec(database(), QString::fromUtf8(sql));
}

// The shipment types as the waybill offers them, where the rate forms have not registered theirs.
void registerShipmentTypesList()
{
    if (rt::DataObjectRegistry::instance().contains(QStringLiteral("dddw_tipo_envio")))
        return;
    rt::DataObjectBuilder b(QStringLiteral("dddw_tipo_envio"), rt::Presentation::Grid);
    b.select(QStringLiteral("SELECT tipo, sigla FROM public.tipo_envio_int ORDER BY sigla"))
        .band(QStringLiteral("detail"), 64);
    b.column(QStringLiteral("tipo"), QStringLiteral("decimal(0)"));
    b.column(QStringLiteral("sigla"), QStringLiteral("char(4)")).edit().at(0, 0, 300, 60);
    rt::registerDataObject(b.build());
}

void WaybillSuite::SetUp()
{
    intl::test::WindowSuite::SetUp();
    registerGeographyLists();
    registerShipmentTypesList();
    registerWaybills();
}

rt::Value MemoryChargeRow::item(const QString &column) const
{
    m_read.insert(column);
    return m_values.value(column);
}

rt::Decimal dec(const char *text)
{
    rt::Decimal d = 0;
    rt::decimalFromPlainString(QString::fromLatin1(text), d);
    return d;
}

} // namespace waybills_test
