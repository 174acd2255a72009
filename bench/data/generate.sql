-- Large data set for the speed goals: the demo's reference tables and parties, then customers up
-- to 200,000 and 1,000,000 waybills over three years, priced like the demo waybills.
-- Run through bench/data/generate on a database built from db/main.

SET synchronous_commit = off;
SET work_mem = '256MB';
SET maintenance_work_mem = '1GB';

\ir ../../db/demo/main/10_referencia.sql
\ir ../../db/demo/main/20_geografia.sql
\ir ../../db/demo/main/30_tarifas.sql
\ir ../../db/demo/main/40_partes.sql

-- Surcharge periods for the two years before the demo's, so that every waybill date has one.
INSERT INTO fuel_int (fuel, valor, desde, hasta) VALUES
    (101, 12.00, current_date - 1095, current_date - 731),
    (102, 13.25, current_date - 730,  current_date - 366)
ON CONFLICT DO NOTHING;
INSERT INTO seguros_int (seguro, valor, desde, hasta) VALUES
    (101, 1.25, current_date - 1095, current_date - 366)
ON CONFLICT DO NOTHING;

-- Secondary indexes are rebuilt once after the load rather than row by row during it.
CREATE TEMP TABLE indices_diferidos AS
SELECT i.indexname, i.indexdef
FROM pg_indexes i
WHERE i.schemaname = 'public'
  AND i.tablename IN ('clientes', 'contactos', 'guias_internacionales')
  AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conname = i.indexname);

DO $$
DECLARE
    nombre text;
BEGIN
    FOR nombre IN SELECT indexname FROM indices_diferidos LOOP
        EXECUTE format('DROP INDEX public.%I', nombre);
    END LOOP;
END
$$;

-- Customers: one in ten a company ('C'), the rest people at the counter ('V').
INSERT INTO clientes (clientes, descripcion, nombres, apellidos, ruc, cedula, direccion, mail, telefono, celular,
                      departamento, ciudad, zona, tipo, estado, ingreso, clientes_old, ven_facturas_cred,
                      limite, dias_bloqueo, iva, tipo_facturacion, desagregado)
SELECT n, coalesce(p.apellidos || ', ', '') || p.nombres, p.nombres, p.apellidos,
       CASE WHEN p.empresa THEN (80200000 + n)::text ELSE (1000000 + n * 17)::text END || '-' || (n * 7 % 10),
       CASE WHEN NOT p.empresa THEN (1000000 + n * 17)::text END,
       'Calle ' || (ARRAY['Palma', 'Estrella', 'Oliva', 'Colón', 'Brasil', 'España', 'Perú', 'Iturbe'])[1 + n % 8]
           || ' ' || (100 + n % 3900),
       'cliente' || n || '@correo.com.py',
       '021' || lpad((n * 7919 % 1000000)::text, 6, '0'),
       '098' || (n % 6 + 1) || lpad((n * 104729 % 1000000)::text, 6, '0'),
       d.departamento, d.ciudad, 1 + n % 6, CASE WHEN p.empresa THEN 'C' ELSE 'V' END,
       CASE WHEN n % 200 = 0 THEN 'I' ELSE 'A' END,
       time '10:00', 1, CASE WHEN p.empresa THEN 30 ELSE 15 END,
       CASE WHEN p.empresa THEN 50000000 ELSE 0 END, CASE WHEN p.empresa THEN 60 ELSE 0 END,
       CASE WHEN n % 25 = 0 THEN 'E' ELSE 'G' END, CASE WHEN p.empresa THEN 'K' ELSE 'C' END, 'N'
FROM generate_series((SELECT coalesce(max(clientes), 0) + 1 FROM clientes)::bigint, 200000) AS n
-- Names drawn apart from the customer's number, as a country's names spread: a few common first
-- names and surnames, a second first name now and then, so that a year of waybills holds tens of
-- thousands of distinct sender names (common ones repeated), not a few thousand.
CROSS JOIN LATERAL (
    SELECT abs(hashint8(n * 8 + 1)) AS h1, abs(hashint8(n * 8 + 2)) AS h2, abs(hashint8(n * 8 + 3)) AS h3,
           abs(hashint8(n * 8 + 4)) AS h4
) AS h
CROSS JOIN LATERAL (
    SELECT ARRAY['González', 'Benítez', 'Martínez', 'López', 'Giménez', 'Vera', 'Duarte', 'Ramírez', 'Ortiz', 'Acosta',
                 'Báez', 'Villalba', 'Rojas', 'Cáceres', 'Sosa', 'Ayala', 'Núñez', 'Franco', 'Aquino', 'Cabrera',
                 'Fernández', 'Galeano', 'Insfrán', 'Medina', 'Paredes', 'Ríos', 'Torres', 'Rolón', 'Ferreira',
                 'Brítez'] AS apellido,
           ARRAY['María', 'José', 'Ana', 'Carlos', 'Laura', 'Luis', 'Sofía', 'Jorge', 'Rosa', 'Pedro', 'Lucía',
                 'Diego', 'Elena', 'Miguel', 'Carmen', 'Raúl', 'Liz', 'Marcelo', 'Noelia', 'Hugo', 'Gloria',
                 'Óscar', 'Mirta', 'Ángel'] AS nombre
) AS listas
CROSS JOIN LATERAL (
    SELECT n % 10 = 0 AS empresa,
           CASE WHEN n % 10 = 0
                THEN (ARRAY['Comercial', 'Importadora', 'Distribuidora', 'Industrias', 'Agroexportadora', 'Servicios',
                            'Transportes', 'Textil', 'Ferretería', 'Laboratorio'])[1 + h.h1 % 10]
                     || ' ' || listas.apellido[1 + h.h3 % 30] || ' ' || listas.apellido[1 + h.h4 % 30]
                     || ' ' || (ARRAY['S.A.', 'S.R.L.', 'S.A.E.C.A.'])[1 + h.h2 % 3]
                ELSE listas.nombre[1 + h.h1 % 24]
                     || CASE WHEN h.h2 % 4 = 0 THEN ' ' || listas.nombre[1 + h.h2 / 4 % 24] ELSE '' END
           END AS nombres,
           CASE WHEN n % 10 <> 0
                THEN listas.apellido[1 + h.h3 % 30] || ' ' || listas.apellido[1 + h.h4 % 30]
           END AS apellidos
) AS p
CROSS JOIN LATERAL (
    SELECT departamento, ciudad FROM ciudades ORDER BY departamento, ciudad OFFSET n % 34 LIMIT 1
) AS d
ON CONFLICT DO NOTHING;

-- One contact per generated customer, the second at companies: the import consignee.
INSERT INTO contactos (clientes, contacto, nombres, apellidos, descripcion, direccion, telefono,
                       departamento, ciudad, facturar, empresa)
SELECT c.clientes, k, 'Encargado ' || k, c.descripcion, 'Encargado ' || k || ' de ' || c.descripcion, c.direccion,
       '0971' || lpad((c.clientes * 31 + k)::text, 6, '0'), c.departamento, c.ciudad, 'N',
       CASE WHEN c.tipo = 'C' THEN c.descripcion END
FROM clientes c
CROSS JOIN LATERAL generate_series(1, CASE WHEN c.tipo = 'C' THEN 2 ELSE 1 END) AS k
WHERE c.clientes > 40
ON CONFLICT DO NOTHING;

\set guias_cantidad 1000000
\set guias_dias 1095
\ir ../../db/demo/main/50_guias.sql

-- The demo's waybills take a recipient abroad from a short list per country and walk-in senders
-- from five names: here they get names of their own, drawn from the waybill's number.
UPDATE guias_internacionales g
SET cons_desc = CASE WHEN g.tipo_servicio IN ('E', 'D', 'C') AND g.destino IS NULL THEN x.destinatario ELSE g.cons_desc END,
    remi_desc = CASE WHEN g.remi_ruc = '1' THEN x.remitente ELSE g.remi_desc END
FROM (
    SELECT guia,
           (ARRAY['John', 'Mary', 'Robert', 'Linda', 'Michael', 'Susan', 'David', 'Karen', 'Hans', 'Petra', 'Pierre',
                  'Claire', 'Marco', 'Giulia', 'João', 'Ana Paula', 'Carlos', 'Valentina', 'Kenji', 'Yuki', 'Wei',
                  'Mei', 'Ahmed', 'Fatima', 'Olga', 'Ivan', 'Sven', 'Ingrid', 'Liam', 'Emma'])[1 + h1 % 30]
               || ' ' || chr(65 + (h2 % 20)::integer) || '. '
               || (ARRAY['Smith', 'Johnson', 'Brown', 'Miller', 'Wilson', 'Müller', 'Schmidt', 'Weber', 'Dubois',
                         'Martin', 'Rossi', 'Bianchi', 'Silva', 'Santos', 'Oliveira', 'Pereira', 'García', 'Fernández',
                         'Tanaka', 'Suzuki', 'Wang', 'Li', 'Hassan', 'Ali', 'Ivanova', 'Petrov', 'Larsson',
                         'Hansen', 'Murphy', 'Kelly', 'Novak', 'Kowalski', 'Jansen', 'De Vries', 'Costa',
                         'Ferrari', 'Lefebvre', 'Moreau', 'Becker', 'Fischer', 'Cohen', 'Levi', 'Kim', 'Park',
                         'Nguyen', 'Tran', 'Singh', 'Kumar', 'Papadopoulos', 'Horvat'])[1 + h3 % 50] AS destinatario,
           (ARRAY['Rivas', 'Morínigo', 'Chamorro', 'Alonso', 'Núñez', 'Servín', 'Zárate', 'Ocampo', 'Bogado', 'Escobar',
                  'Amarilla', 'Espínola'])[1 + h1 % 12]
               || ' ' || (ARRAY['Vázquez', 'Leguizamón', 'Arce', 'Mendoza', 'Riveros', 'Godoy', 'Recalde', 'Ibarra',
                                'Cardozo', 'Delgado', 'Alvarenga', 'Maidana'])[1 + h2 % 12]
               || ', ' || (ARRAY['Elena', 'Tomás', 'Luján', 'Fabián', 'Araceli', 'Rubén', 'Nilda', 'Teodoro', 'Celia',
                                 'Aníbal'])[1 + h3 % 10] AS remitente
    FROM (
        SELECT guia, abs(hashint8(substr(guia, 3)::bigint * 4 + 1)) AS h1, abs(hashint8(substr(guia, 3)::bigint * 4 + 2)) AS h2,
               abs(hashint8(substr(guia, 3)::bigint * 4 + 3)) AS h3
        FROM guias_internacionales
        WHERE guia LIKE '70%'
    ) AS d
) AS x
WHERE g.guia = x.guia
  AND ((g.tipo_servicio IN ('E', 'D', 'C') AND g.destino IS NULL) OR g.remi_ruc = '1');

DO $$
DECLARE
    definicion text;
BEGIN
    FOR definicion IN SELECT indexdef FROM indices_diferidos LOOP
        EXECUTE definicion;
    END LOOP;
END
$$;

ANALYZE;
