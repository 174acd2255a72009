-- Demo data of the back-office database. Customers, invoices and waybill lines arrive from the
-- courier system through the migration window; only the back office's own customers (numbers 0
-- and below, which survive a clearing) are here.

INSERT INTO admin.clientes (cliente, descripcion, documento, digito_verificador, direccion, condicion_venta,
                            limite_credito, morosidad_dias_bloqueo, lista, zona, pago_iva, tipo_cliente,
                            fecha_ingreso, empresa)
VALUES
    (0,  'Consumidor final', '44444401', '7', NULL, 1, 0, 0, 1, 1, 'S', 0, current_date - 1500, 1),
    (-1, 'Casa central - gastos internos', '80000001', '1', 'Av. Mcal. López 1200, Asunción', 2, 0, 0, 1, 1, 'E', 0,
     current_date - 1500, 1)
ON CONFLICT DO NOTHING;
