-- Demo data: international waybills received over the last months, priced from the demo tariffs
-- and surcharge periods the way the waybill form prices them, and a few domestic waybill numbers.
--
-- Set-based and repeatable: every choice derives from the waybill's sequence number, so applying
-- the file again produces the same numbers and inserts nothing new. Two psql variables size it
-- (the large-data generator sets them): guias_cantidad, how many waybills, and guias_dias, over
-- how many days before today they are spread.

\if :{?guias_cantidad}
\else
\set guias_cantidad 400
\endif
\if :{?guias_dias}
\else
\set guias_dias 180
\endif

INSERT INTO guias (guia)
SELECT '10' || lpad(g::text, 8, '0') FROM generate_series(1, 20) AS g
ON CONFLICT DO NOTHING;

WITH
clientes_activos AS (
    SELECT row_number() OVER (ORDER BY clientes) AS idx, c.*
    FROM clientes c
    WHERE estado = 'A'
),
-- Cities abroad whose country an export zone covers as a whole.
destinos AS (
    SELECT row_number() OVER (ORDER BY c.pais, c.ciudad) AS idx, c.pais, c.ciudad
    FROM ciudades_int c
    WHERE EXISTS (SELECT 1 FROM destinos_pais_exportacion d WHERE d.pais = c.pais AND d.todas = 'S')
),
-- Places typed as "other city": they have no city row, the country's zone prices them.
otras_ciudades (idx, pais, nombre) AS (
    VALUES (1, '032', 'Ushuaia'), (2, '076', 'Manaos'), (3, '840', 'Orlando'), (4, '724', 'Bilbao'),
           (5, '276', 'Colonia'), (6, '152', 'Punta Arenas'), (7, '484', 'Cancún'), (8, '380', 'Florencia')
),
cantidades AS (
    SELECT (SELECT count(*) FROM clientes_activos) AS clientes, (SELECT count(*) FROM destinos) AS destinos
)
INSERT INTO guias_internacionales (
    guia, clientes, destino, funcionario, fecha, seguroporc, vdeclarado, piezas, peso, observaciones,
    fec_rec, hor_rec, otros, otrosdsc, total, remi_ruc, remi_desc, remi_direccion, remi_contacto,
    remi_telefono, cons_desc, cons_direccion, cons_contacto, cons_telefono, agente, ciudad, pais,
    seguro_op, otros_op, tipo, tipo_servicio, fuel_porc, fuel_total, guias_agente, ciudad_desc,
    seguro_total, sucursal_fac, pago, facturadomd, facturamd, gastos_administrativos_op, flete_op,
    gastos_administrativos, flete, gastos_exterior_op, gastos_exterior, m_ancho, m_alto, m_largo,
    m_peso_volumetrico, totalexentomd, totalgravadomd, totalivamd, peso_real, peso_vol)
SELECT
    '70' || lpad(n.g::text, 8, '0'),
    cli.clientes, cons.destino, 1 + r.r4 % 8, e.fec_rec, pct.seguro, a.vdeclarado, e.piezas, e.peso,
    e.observaciones, e.fec_rec, e.hor_rec, a.otros, a.otrosdsc, tot.total,
    remi.ruc, remi.descripcion, remi.direccion, remi.contacto, remi.telefono,
    cons.descripcion, cons.direccion, cons.contacto, cons.telefono, ag.agente, l.ciudad, l.pais,
    a.seguro_op, a.otros_op, e.tipo, e.servicio, pct.fuel, tot.fuel_total,
    CASE WHEN e.servicio IN ('E', 'D', 'C') AND e.fec_rec < current_date - 1
         THEN upper(substr(md5(n.g::text), 1, 10)) END,
    l.ciudad_desc, tot.seguro_total, fac.sucursal, remi.pago, fac.facturado,
    CASE WHEN fac.facturado = 'S' THEN fac.sucursal || lpad((n.g % 1000000)::text, 6, '0') END,
    a.gastos_administrativos_op, a.flete_op, a.gastos_administrativos, a.flete,
    a.gastos_exterior_op, a.gastos_exterior, e.ancho, e.alto, e.largo, w.volumetrico,
    CASE WHEN fac.facturado = 'S' THEN imp.exento END,
    CASE WHEN fac.facturado = 'S' THEN imp.gravado END,
    CASE WHEN fac.facturado = 'S' THEN round(imp.gravado * 0.10, 2) END,
    e.peso, w.volumetrico
FROM cantidades q
CROSS JOIN generate_series(1, :guias_cantidad) AS n (g)
-- Independent pseudo-random draws per waybill.
CROSS JOIN LATERAL (
    SELECT abs(hashint8(n.g * 16 + 1)) AS r1, abs(hashint8(n.g * 16 + 2)) AS r2, abs(hashint8(n.g * 16 + 3)) AS r3,
           abs(hashint8(n.g * 16 + 4)) AS r4, abs(hashint8(n.g * 16 + 5)) AS r5, abs(hashint8(n.g * 16 + 6)) AS r6,
           abs(hashint8(n.g * 16 + 7)) AS r7, abs(hashint8(n.g * 16 + 8)) AS r8, abs(hashint8(n.g * 16 + 9)) AS r9
) AS r
-- What the counter clerk enters: service, shipment type, date, weight and dimensions.
CROSS JOIN LATERAL (
    SELECT s.servicio, s.tipo,
           current_date - (r.r1 % :guias_dias)::integer AS fec_rec,
           time '08:00' + (r.r2 % 600) * interval '1 minute' AS hor_rec,
           CASE s.tipo
               WHEN 1 THEN (100 + r.r7 % 1400) / 1000.0
               WHEN 3 THEN (200 + r.r7 % 4800) / 1000.0
               -- one package in fifteen weighs more than the 20 kg the tariffs list
               ELSE CASE WHEN r.r7 % 15 = 0 THEN (20001 + r.r7 % 15000) / 1000.0 ELSE (300 + r.r7 % 17700) / 1000.0 END
           END AS peso,
           CASE WHEN s.tipo > 1 AND r.r8 % 2 = 0 THEN 10 + r.r8 % 40 END AS ancho,
           CASE WHEN s.tipo > 1 AND r.r8 % 2 = 0 THEN 10 + r.r8 / 40 % 30 END AS alto,
           CASE WHEN s.tipo > 1 AND r.r8 % 2 = 0 THEN 15 + r.r8 / 1200 % 45 END AS largo,
           CASE WHEN s.tipo = 1 THEN 1 ELSE 1 + (r.r8 % 10 = 0)::integer + (r.r8 % 25 = 0)::integer END AS piezas,
           (ARRAY[ARRAY['Documentos comerciales', 'Contrato firmado', 'Certificados de origen', 'Títulos universitarios'],
                  ARRAY['Repuestos de maquinaria', 'Ropa y calzado', 'Artesanía de ñandutí', 'Equipos informáticos'],
                  ARRAY['Muestras de yerba mate', 'Muestras de tela', 'Muestras de sésamo', 'Muestras de cuero']])
               [s.tipo][1 + r.r9 % 4] AS observaciones
    FROM (SELECT CASE WHEN r.r3 % 20 < 11 THEN 'E' WHEN r.r3 % 20 < 17 THEN 'I' WHEN r.r3 % 20 < 19 THEN 'D'
                      WHEN n.g % 2 = 0 THEN 'C' ELSE 'A' END AS servicio) AS sv
    -- Imports of documents are not drawn: for them the price is read by zone alone from a
    -- tariff that lists many weights.
    CROSS JOIN LATERAL (
        SELECT sv.servicio,
               CASE WHEN sv.servicio IN ('I', 'A') THEN 2 + (r.r4 % 20 >= 17)::integer
                    WHEN r.r4 % 20 < 7 THEN 1 WHEN r.r4 % 20 < 18 THEN 2 ELSE 3 END AS tipo
    ) AS s
) AS e
-- The place: a listed city, or now and then an export to an "other city" typed by name.
CROSS JOIN LATERAL (
    SELECT coalesce(o.pais, d.pais) AS pais,
           CASE WHEN o.pais IS NULL THEN d.ciudad ELSE 999999999 END AS ciudad,
           o.nombre AS ciudad_desc
    FROM destinos d
    LEFT JOIN otras_ciudades o ON e.servicio = 'E' AND r.r6 % 40 = 0 AND o.idx = 1 + r.r5 % 8
    WHERE d.idx = 1 + r.r6 % q.destinos
) AS l
-- The sender: a customer, or one walk-in sender in twenty without an account (tax number "1").
LEFT JOIN clientes_activos cli ON r.r5 % 20 <> 0 AND cli.idx = 1 + r.r5 % q.clientes
CROSS JOIN LATERAL (
    SELECT coalesce(cli.ruc, '1') AS ruc,
           coalesce(cli.descripcion,
                    (ARRAY['Rivas, Elena', 'Morínigo, Tomás', 'Chamorro, Luján', 'Alonso, Fabián', 'Núñez, Araceli'])
                        [1 + r.r9 % 5]) AS descripcion,
           cli.direccion,
           coalesce(cli.telefono, '0981' || lpad((r.r9 % 1000000)::text, 6, '0')) AS telefono,
           (SELECT k.descripcion FROM contactos k WHERE k.clientes = cli.clientes AND k.contacto = 1 AND cli.tipo = 'C') AS contacto,
           CASE WHEN cli.tipo = 'C' THEN 2 ELSE 1 END AS pago
) AS remi
-- The consignee: a recipient abroad for exports; for imports the customer's second contact,
-- or the sender when there is none.
CROSS JOIN LATERAL (
    SELECT x.destino, coalesce(x.descripcion, remi.descripcion) AS descripcion,
           coalesce(x.direccion, remi.direccion) AS direccion, x.contacto,
           coalesce(x.telefono, remi.telefono) AS telefono
    FROM (SELECT 1) AS uno
    LEFT JOIN LATERAL (
        SELECT NULL::numeric AS destino, d.descripcion, d.direccion::varchar(150), NULL::varchar(150) AS contacto, d.telefono::varchar(30)
        FROM destinatarios_int d
        WHERE e.servicio IN ('E', 'D', 'C') AND d.pais = l.pais
        ORDER BY (d.destinatario * 7 + n.g) % 5, d.destinatario
        LIMIT 1
    ) AS dest ON true
    LEFT JOIN LATERAL (
        SELECT k.contacto AS destino, k.descripcion, k.direccion, k.empresa AS contacto, k.telefono
        FROM contactos k
        WHERE e.servicio IN ('I', 'A') AND k.clientes = cli.clientes AND k.contacto = 2
    ) AS cont ON true
    CROSS JOIN LATERAL (
        SELECT coalesce(dest.destino, cont.destino) AS destino, coalesce(dest.descripcion, cont.descripcion) AS descripcion,
               coalesce(dest.direccion, cont.direccion) AS direccion, coalesce(dest.contacto, cont.contacto) AS contacto,
               coalesce(dest.telefono, cont.telefono) AS telefono
    ) AS x
) AS cons
-- An agent that serves the general zone of the country.
LEFT JOIN LATERAL (
    SELECT za.agente
    FROM paises_x_zonas pz JOIN zonas_x_agentes za ON za.zona = pz.zona
    WHERE pz.pais = l.pais
    ORDER BY (za.agente + n.g) % 2, za.agente
    LIMIT 1
) AS ag ON true
-- Chargeable weight: the greater of the real and the volumetric weight (cm3 / 5000, stored with
-- the three decimals of its column), rounded up to the next half kilogram from the first three
-- decimals of the weight as computed, as the form prices it.
CROSS JOIN LATERAL (
    SELECT round(v.computed, 3) AS volumetrico,
           ceil(greatest(e.peso, coalesce(trunc(v.computed, 3), 0)) * 2) / 2 AS cobrable
    FROM (SELECT e.ancho * e.alto * e.largo / 5000.0 AS computed) AS v
) AS w
-- Zone: the city's own row first, then the whole-country row; exports by destination,
-- imports by origin.
CROSS JOIN LATERAL (
    SELECT CASE
        WHEN e.servicio IN ('E', 'D') THEN coalesce(
            (SELECT x.zona FROM destinos_ciudad_exportacion x WHERE x.ciudad = l.ciudad AND x.pais = l.pais LIMIT 1),
            (SELECT x.zona FROM destinos_pais_exportacion x WHERE x.pais = l.pais AND x.todas = 'S' LIMIT 1))
        WHEN e.servicio = 'I' THEN coalesce(
            (SELECT x.zona FROM origen_ciudad_importacion x WHERE x.ciudad = l.ciudad AND x.pais = l.pais LIMIT 1),
            (SELECT x.zona FROM origen_pais_importacion x WHERE x.pais = l.pais AND x.todas = 'S' LIMIT 1))
    END AS zona
) AS z
-- Tariff price: documents by zone alone; other types by the exact chargeable weight, and beyond
-- the table from its largest price plus the excess step (read from the export tables for
-- imports as well).
CROSS JOIN LATERAL (
    SELECT coalesce(CASE
        WHEN e.servicio IN ('E', 'D') AND e.tipo = 1 THEN
            (SELECT t.precio FROM tarifas_exportacion t WHERE t.zona = z.zona AND t.tipo = 1 ORDER BY t.peso LIMIT 1)
        WHEN e.servicio IN ('E', 'D') THEN coalesce(
            (SELECT t.precio FROM tarifas_exportacion t WHERE t.zona = z.zona AND t.peso = w.cobrable AND t.tipo = e.tipo),
            exc.precio)
        WHEN e.servicio = 'I' THEN coalesce(
            (SELECT t.precio FROM tarifas_importacion t WHERE t.zona = z.zona AND t.peso = w.cobrable),
            exc.precio)
    END, 0) AS precio
    FROM (
        SELECT (SELECT max(t.precio) FROM tarifas_exportacion t WHERE t.zona = z.zona AND t.tipo = e.tipo)
               + (w.cobrable - (SELECT max(t.peso) FROM tarifas_exportacion t WHERE t.zona = z.zona AND t.tipo = e.tipo))
                 / x.frecuencia * x.adicional AS precio
        FROM (SELECT 1) AS uno
        LEFT JOIN excedentes_exportacion x ON x.zona = z.zona AND x.tipo = e.tipo AND x.frecuencia > 0
    ) AS exc
) AS t
-- Fuel and insurance percentages of the reception date: the period holding it, else the
-- latest period ended before it.
CROSS JOIN LATERAL (
    SELECT coalesce(nullif((SELECT coalesce(f.valor, 0) FROM fuel_int f WHERE e.fec_rec BETWEEN f.desde AND f.hasta LIMIT 1), 0),
                    (SELECT coalesce(f.valor, 0) FROM fuel_int f WHERE e.fec_rec >= f.hasta ORDER BY f.hasta DESC LIMIT 1),
                    0) AS fuel,
           coalesce(nullif((SELECT coalesce(s.valor, 0) FROM seguros_int s WHERE e.fec_rec BETWEEN s.desde AND s.hasta LIMIT 1), 0),
                    (SELECT coalesce(s.valor, 0) FROM seguros_int s WHERE e.fec_rec >= s.hasta ORDER BY s.hasta DESC LIMIT 1),
                    0) AS seguro
) AS pct
-- The optional charges, each only where the service lets the clerk switch it on.
CROSS JOIN LATERAL (
    SELECT CASE WHEN s.seguro THEN 'S' ELSE 'N' END AS seguro_op,
           CASE WHEN s.seguro THEN 100 + r.r8 / 5 % 39 * 50 ELSE 0 END AS vdeclarado,
           CASE WHEN s.otros THEN 'S' ELSE 'N' END AS otros_op,
           CASE WHEN NOT s.otros THEN 0 WHEN e.servicio IN ('I', 'A') THEN 25.00 ELSE 10.00 END AS otros,
           CASE WHEN NOT s.otros THEN NULL WHEN e.servicio IN ('I', 'A') THEN 'Despacho aduanero' ELSE 'Embalaje especial' END AS otrosdsc,
           CASE WHEN s.administrativos THEN 'S' ELSE 'N' END AS gastos_administrativos_op,
           CASE WHEN s.administrativos THEN 5.00 ELSE 0 END AS gastos_administrativos,
           CASE WHEN s.flete THEN 'S' ELSE 'N' END AS flete_op,
           CASE WHEN s.flete THEN 20 + r.r9 % 13 * 5 ELSE 0 END AS flete,
           CASE WHEN s.exterior THEN 'S' ELSE 'N' END AS gastos_exterior_op,
           CASE WHEN s.exterior THEN 12.00 ELSE 0 END AS gastos_exterior
    FROM (SELECT e.servicio IN ('E', 'I', 'A', 'D') AND r.r8 % 5 = 0 AS seguro,
                 e.servicio IN ('E', 'I', 'A', 'D') AND r.r9 % 10 = 0 AS otros,
                 e.servicio IN ('I', 'A', 'D') AND r.r9 % 8 = 1 AS administrativos,
                 e.servicio IN ('A', 'C') AS flete,
                 e.servicio = 'D' AND r.r9 % 2 = 0 AS exterior) AS s
) AS a
-- Amounts as the form computes them; the columns keep two decimals.
CROSS JOIN LATERAL (
    SELECT f.fuel_total, g.seguro_total,
           t.precio + coalesce(f.fuel_total, 0) + coalesce(g.seguro_total, 0) + a.otros + a.flete
               + a.gastos_administrativos + a.gastos_exterior AS total
    -- a switched-off or unpriced charge is not written: the column stays empty
    FROM (SELECT CASE WHEN e.servicio IN ('E', 'D', 'I') THEN t.precio * pct.fuel / 100 END AS fuel_total) AS f
    CROSS JOIN (SELECT CASE WHEN a.seguro_op = 'S' THEN pct.seguro * a.vdeclarado / 100 END AS seguro_total) AS g
) AS tot
-- Invoicing: by the customer's branch; waybills older than a week are mostly invoiced.
CROSS JOIN LATERAL (
    SELECT CASE cli.departamento WHEN 10 THEN '002' WHEN 7 THEN '003' ELSE '001' END AS sucursal,
           CASE WHEN e.fec_rec <= current_date - 7 AND r.r2 % 10 < 8 THEN 'S' ELSE 'N' END AS facturado
) AS fac
-- Exempt and taxed parts of an invoiced waybill (tax-exempt customers: all exempt).
CROSS JOIN LATERAL (
    SELECT CASE WHEN coalesce(cli.iva, 'G') = 'G' THEN round(neto * 0.75, 2) ELSE round(tot.total, 2) END AS exento,
           CASE WHEN coalesce(cli.iva, 'G') = 'G' THEN round(neto * 0.25 + coalesce(tot.seguro_total, 0) + a.otros, 2) ELSE 0 END AS gravado
    FROM (SELECT tot.total - coalesce(tot.seguro_total, 0) - a.otros AS neto) AS x
) AS imp
ON CONFLICT DO NOTHING;
