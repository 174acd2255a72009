-- Demo data: customers of both types with their contacts, recipients abroad, agents abroad
-- with the general zones they serve.

-- Corporate customers ('C', invoiced with credit). Customers 1 and 2 share one tax number, so
-- the waybill's tax-number look-up offers the choice between them; customer 14 is inactive,
-- and 8 and 12 are tax-exempt.
INSERT INTO clientes (clientes, descripcion, nombres, apellidos, ruc, cedula, direccion, mail, telefono, celular,
                      departamento, ciudad, zona, tipo, estado, ingreso, clientes_old, ven_facturas_cred,
                      limite, dias_bloqueo, iva, tipo_facturacion, desagregado)
SELECT c.clientes, c.nombre, c.nombre, NULL, c.ruc, NULL, c.direccion, c.mail, c.telefono, c.celular,
       c.departamento, c.ciudad, c.zona, 'C', c.estado, time '09:30', 1, 30,
       c.limite, 60, c.iva, 'K', c.desagregado
FROM (VALUES
    (1,  'Importadora del Este S.A.', '80012345-6', 'Av. San Blas 1250', 'comex@importadoradeleste.com.py', '061512340', '0983512340', 10, 1, 3, 'A', 900, 150000000.00, 'G', 'S'),
    (2,  'Importadora del Este S.A. - Sucursal Encarnación', '80012345-6', 'Av. Irrazábal 455', 'encarnacion@importadoradeleste.com.py', '071204550', '0985204550', 7, 1, 4, 'A', 420, 60000000.00, 'G', 'S'),
    (3,  'Agroganadera San Pedro S.A.', '80023456-1', 'Ruta 3 km 210', 'administracion@agrosanpedro.com.py', '042222110', '0971222110', 2, 1, 5, 'A', 760, 80000000.00, 'G', 'N'),
    (4,  'Farmacéutica Guaraní S.R.L.', '80034567-2', 'Av. Mcal. López 3456', 'compras@farmaguarani.com.py', '021600345', '0981600345', 18, 1, 1, 'A', 1200, 200000000.00, 'G', 'S'),
    (5,  'Textil Mburucuyá S.A.', '80045678-3', 'Calle Itá Ybaté 880', 'ventas@mburucuya.com.py', '021645880', '0982645880', 11, 2, 2, 'A', 640, 90000000.00, 'G', 'N'),
    (6,  'Yerbatera Itapúa S.A.', '80056789-4', 'Ruta 6 km 45', 'exportacion@yerbateraitapua.com.py', '077532450', '0975532450', 7, 2, 4, 'A', 530, 120000000.00, 'G', 'N'),
    (7,  'Consultora Tape Porã S.R.L.', '80067890-5', 'Av. Aviadores del Chaco 2050', 'contacto@tapepora.com.py', '021612050', '0984612050', 18, 1, 1, 'A', 300, 30000000.00, 'G', 'S'),
    (8,  'Fundación Arandu', '80078901-6', 'Tte. Fariña 1020', 'secretaria@fundacionarandu.org.py', '021221020', '0991221020', 18, 1, 1, 'A', 980, 20000000.00, 'E', 'N'),
    (9,  'Distribuidora Lapacho S.A.', '80089012-7', 'Av. Mcal. Estigarribia 4100', 'logistica@lapacho.com.py', '021504100', '0986504100', 11, 3, 2, 'A', 450, 70000000.00, 'G', 'S'),
    (10, 'Software Karaí S.A.', '80090123-8', 'Av. España 1960', 'admin@karai.com.py', '021219600', '0982219600', 18, 1, 1, 'A', 210, 40000000.00, 'G', 'N'),
    (11, 'Ferretería Industrial Tacurú S.A.', '80101234-9', 'Ruta 2 km 28', 'compras@tacuru.com.py', '022863280', '0972863280', 11, 5, 2, 'A', 700, 50000000.00, 'G', 'N'),
    (12, 'Cooperativa Multiactiva Yvapovõ Ltda.', '80112345-0', 'Av. Central 120', 'gerencia@yvapovo.coop.py', '049252120', '0985252120', 17, 2, 6, 'A', 1500, 100000000.00, 'E', 'S'),
    (13, 'Joyería Esmeralda S.R.L.', '80123456-1', 'Palma 555', 'ventas@joyeriaesmeralda.com.py', '021445555', '0981445555', 18, 1, 1, 'A', 380, 25000000.00, 'G', 'N'),
    (14, 'Repuestos Chaco Boreal S.A.', '80134567-2', 'Av. Hindenburg 333', 'repuestos@chacoboreal.com.py', '049132333', '0983132333', 17, 1, 6, 'I', 1100, 15000000.00, 'G', 'N'),
    (15, 'Laboratorio Biotec Paraguay S.A.', '80145678-3', 'Mcal. Estigarribia 2210', 'importaciones@biotec.com.py', '021582210', '0984582210', 11, 1, 2, 'A', 260, 85000000.00, 'G', 'S'),
    (16, 'Exportadora de Sésamo Concepción S.A.', '80156789-4', 'Av. Pinedo 780', 'comercial@sesamoconcepcion.com.py', '033242780', '0972242780', 1, 1, 5, 'A', 820, 110000000.00, 'G', 'N')
) AS c (clientes, nombre, ruc, direccion, mail, telefono, celular, departamento, ciudad, zona, estado, antiguedad,
        limite, iva, desagregado)
ON CONFLICT DO NOTHING;

-- Counter customers ('V'): people who pay at the counter; their tax number is the identity
-- number with a check digit.
INSERT INTO clientes (clientes, descripcion, nombres, apellidos, ruc, cedula, direccion, mail, telefono, celular,
                      departamento, ciudad, zona, tipo, estado, ingreso, clientes_old, ven_facturas_cred,
                      limite, dias_bloqueo, iva, tipo_facturacion, desagregado)
SELECT p.clientes, p.apellidos || ', ' || p.nombres, p.nombres, p.apellidos,
       p.cedula || '-' || (p.clientes * 7 % 10), p.cedula, p.direccion,
       translate(lower(split_part(p.nombres, ' ', 1) || '.' || split_part(p.apellidos, ' ', 1)), 'áéíóúñü', 'aeiounu')
           || '@correo.com.py',
       '021' || lpad((p.clientes * 7919 % 1000000)::text, 6, '0'),
       '098' || (p.clientes % 6 + 1) || lpad((p.clientes * 104729 % 1000000)::text, 6, '0'),
       p.departamento, p.ciudad, p.zona, 'V', 'A', time '15:10', 1, 15,
       0, 0, 'G', 'C', 'N'
FROM (VALUES
    (17, 'María José', 'González Benítez', '3456789', 'Tte. Rojas Silva 1150', 18, 1, 1),
    (18, 'Juan Carlos', 'Martínez Rolón', '2345678', 'Cruz del Chaco 980', 18, 1, 1),
    (19, 'Ana Belén', 'López Fretes', '4567890', 'Av. Defensores del Chaco 2200', 11, 3, 2),
    (20, 'Diego Armando', 'Ferreira Galeano', '3987654', 'Sargento Gauto 145', 11, 1, 2),
    (21, 'Lorena Beatriz', 'Ortiz Villalba', '5123456', 'Av. Monseñor Rodríguez 870', 10, 1, 3),
    (22, 'Roberto Carlos', 'Báez Aquino', '1876543', 'Mcal. Estigarribia 1020', 7, 1, 4),
    (23, 'Patricia Raquel', 'Sanabria Cardozo', '4321987', 'Av. Boggiani 5320', 18, 1, 1),
    (24, 'Fernando Luis', 'Vera Insaurralde', '3210987', 'Teniente Vera 1890', 18, 1, 1),
    (25, 'Claudia Mabel', 'Riquelme Paredes', '2987654', 'Av. Eusebio Ayala 4100', 18, 1, 1),
    (26, 'Óscar Daniel', 'Cáceres Rivas', '4098765', 'Ruta 1 km 18', 11, 4, 2),
    (27, 'Gabriela Sofía', 'Amarilla Duarte', '5234567', 'Calle 14 de Mayo 345', 5, 1, 3),
    (28, 'Hernán Darío', 'Zárate Mendoza', '3678901', 'Av. San José 660', 10, 2, 3),
    (29, 'Noelia Andrea', 'Escobar Talavera', '4789012', 'Gral. Díaz 1450', 18, 1, 1),
    (30, 'Marcelo Javier', 'Britez Montiel', '2654321', 'Av. Artigas 2780', 18, 1, 1),
    (31, 'Silvia Elena', 'Recalde Arce', '3345678', 'Carlos Antonio López 410', 4, 1, 3),
    (32, 'Ramón Antonio', 'Centurión Leiva', '1987654', 'Av. Gral. Genes 1234', 11, 2, 2),
    (33, 'Verónica Inés', 'Godoy Florentín', '4456789', 'Pettirossi 890', 18, 1, 1),
    (34, 'Alejandro Miguel', 'Peralta Squef', '5012345', 'Av. Caballero 150', 1, 1, 5),
    (35, 'Mirna Graciela', 'Torres Alvarenga', '3567890', 'Mcal. López 760', 13, 1, 5),
    (36, 'Sebastián Andrés', 'Cantero Medina', '4890123', 'Av. Perón 3300', 11, 8, 2),
    (37, 'Rocío Belén', 'Ayala Samaniego', '5345678', 'Gral. Caballero 215', 3, 1, 3),
    (38, 'Julio César', 'Agüero Candia', '2123456', 'Av. Carlos Antonio López 2020', 7, 1, 4),
    (39, 'Mónica Liliana', 'Espínola Ruiz Díaz', '3789012', 'Yegros 720', 18, 1, 1),
    (40, 'Víctor Hugo', 'Benegas Ovelar', '4234567', 'Ruta 2 km 45', 5, 1, 3)
) AS p (clientes, nombres, apellidos, cedula, direccion, departamento, ciudad, zona)
ON CONFLICT DO NOTHING;

-- Contacts: three people at each corporate customer, one at each counter customer; numbered from
-- 1 within the customer. Phones are plain digits, as the contact form requires.
INSERT INTO contactos (clientes, contacto, nombres, apellidos, descripcion, direccion, telefono,
                       departamento, ciudad, facturar, empresa)
SELECT c.clientes, k.contacto, n.nombres, n.apellidos, n.apellidos || ', ' || n.nombres, c.direccion,
       '09' || (7 + (c.clientes + k.contacto) % 3) || lpad(((c.clientes * 31 + k.contacto) * 7717 % 10000000)::text, 7, '0'),
       c.departamento, c.ciudad, 'N', CASE WHEN c.tipo = 'C' THEN c.descripcion END
FROM clientes c
CROSS JOIN LATERAL generate_series(1, CASE WHEN c.tipo = 'C' THEN 3 ELSE 1 END) AS k (contacto)
CROSS JOIN LATERAL (
    SELECT (ARRAY['Liz Paola', 'Carlos Alberto', 'Mirta Noemí', 'Jorge Luis', 'Celeste María', 'Gustavo Adolfo',
                  'Natalia Soledad', 'Rubén Darío', 'Karina Elizabeth', 'Osvaldo René', 'Fátima Belén',
                  'Derlis Ramón'])[1 + (c.clientes * 3 + k.contacto) % 12] AS nombres,
           (ARRAY['Insfrán Duarte', 'Gamarra Ríos', 'Fernández Ortega', 'Ruiz Díaz Bogado', 'Rolón Caballero',
                  'Valdez Meza', 'Aquino Franco', 'Portillo Núñez', 'Giménez Arévalo', 'Ojeda Benítez',
                  'Maldonado Sosa'])[1 + (c.clientes * 5 + k.contacto * 3) % 11] AS apellidos
) AS n
WHERE c.clientes BETWEEN 1 AND 40
ON CONFLICT DO NOTHING;

-- Recipients abroad: at least one in every country the tariffs cover. The city is the number of
-- a city of that country, held as text.
INSERT INTO destinatarios_int (destinatario, nombres, apellidos, descripcion, direccion, mail, telefono, pais, ciudad)
SELECT d.destinatario, d.nombres, d.apellidos, d.apellidos || ', ' || d.nombres, d.direccion,
       translate(lower(split_part(d.nombres, ' ', 1) || '.' || split_part(d.apellidos, ' ', 1)), 'áéíóúñüçã', 'aeiounuca')
           || '@mail.com',
       d.telefono, d.pais, d.ciudad
FROM (VALUES
    (1,  'Martín', 'Fernández', 'Av. Corrientes 1847', '541143221847', '032', '1'),
    (2,  'Lucía', 'Gómez', 'Bv. San Juan 455', '543514225455', '032', '2'),
    (3,  'Rodrigo', 'Suárez Antelo', 'Calle Libertad 320', '59133345320', '068', '1'),
    (4,  'Ana Paula', 'Oliveira Santos', 'Rua Augusta 1200', '551132551200', '076', '1'),
    (5,  'Thiago', 'Pereira Lima', 'Av. Brasil 870', '554535220870', '076', '3'),
    (6,  'Camila', 'Rojas Muñoz', 'Av. Providencia 2133', '56222332133', '152', '1'),
    (7,  'Andrés Felipe', 'Restrepo', 'Carrera 7 # 71-21', '5713127121', '170', '1'),
    (8,  'Gabriela', 'Andrade Vélez', 'Av. Amazonas 4550', '59322454550', '218', '1'),
    (9,  'José Luis', 'Quispe Huamán', 'Av. Arequipa 2480', '5114222480', '604', '1'),
    (10, 'Valentina', 'Pérez Castro', 'Av. 18 de Julio 1550', '59829011550', '858', '1'),
    (11, 'Carlos Eduardo', 'Rangel', 'Av. Francisco de Miranda 40', '582122640040', '862', '1'),
    (12, 'Mariana', 'Hernández Ruiz', 'Paseo de la Reforma 250', '525552080250', '484', '1'),
    (13, 'Luis Alberto', 'Castillo', 'Calle 50, Torre Global, piso 12', '5072631250', '591', '1'),
    (14, 'Sofía', 'Jiménez Mora', 'Avenida Central 1020', '50622211020', '188', '1'),
    (15, 'Pablo', 'Morales Díaz', '6a Avenida 12-45, Zona 10', '50223311245', '320', '1'),
    (16, 'Yolanda', 'Reyes Peña', 'Av. Winston Churchill 95', '18095620095', '214', '1'),
    (17, 'Michael', 'Johnson', '1450 Brickell Ave', '13055551450', '840', '1'),
    (18, 'Sarah', 'Miller', '350 Fifth Avenue', '12125550350', '840', '2'),
    (19, 'Daniel', 'Rodríguez', '800 W Olympic Blvd', '12135550800', '840', '3'),
    (20, 'Emily', 'Tremblay', '100 King St W', '14165550100', '124', '1'),
    (21, 'Javier', 'García López', 'Calle de Alcalá 120', '34915551200', '724', '1'),
    (22, 'Marta', 'Puig Soler', 'Passeig de Gràcia 55', '34935550055', '724', '2'),
    (23, 'João', 'Costa Ferreira', 'Avenida da Liberdade 180', '351213550180', '620', '1'),
    (24, 'Camille', 'Dubois', '12 Rue de Rivoli', '33140550012', '250', '1'),
    (25, 'Lukas', 'Schneider', 'Friedrichstraße 68', '49302550068', '276', '1'),
    (26, 'Hannah', 'Weber', 'Zeil 106', '49692550106', '276', '2'),
    (27, 'Giulia', 'Rossi', 'Via del Corso 300', '39065550300', '380', '1'),
    (28, 'Oliver', 'Smith', '221 Baker Street', '442075550221', '826', '1'),
    (29, 'Sanne', 'de Vries', 'Damrak 70', '31205550070', '528', '1'),
    (30, 'Louis', 'Peeters', 'Rue Neuve 45', '3225550045', '056', '1'),
    (31, 'Anna', 'Müller', 'Bahnhofstrasse 25', '41445550025', '756', '1'),
    (32, 'Erik', 'Lindqvist', 'Drottninggatan 88', '4685550088', '752', '1'),
    (33, 'Wei', 'Zhang', '1000 Nanjing West Road', '862155501000', '156', '1'),
    (34, 'Haruto', 'Sato', '2-1 Marunouchi, Chiyoda', '81355500201', '392', '1'),
    (35, 'Min-jun', 'Kim', '110 Sejong-daero', '8225550110', '410', '1'),
    (36, 'Priya', 'Sharma', '14 Connaught Place', '911155500014', '356', '1'),
    (37, 'Jack', 'Wilson', '200 George Street', '61295550200', '036', '1'),
    (38, 'Thabo', 'Nkosi', '15 Rivonia Road', '27115550015', '710', '1'),
    (39, 'Omar', 'Al Mansouri', 'Sheikh Zayed Road, Tower 3', '97145550003', '784', '1'),
    (40, 'Noa', 'Levi', '30 Rothschild Blvd', '97235550030', '376', '1')
) AS d (destinatario, nombres, apellidos, direccion, telefono, pais, ciudad)
ON CONFLICT DO NOTHING;

INSERT INTO agentes_int (agente, descripcion) VALUES
    (1, 'Andes Cargo Express S.A.'),
    (2, 'Atlántico Courier Internacional'),
    (3, 'EuroEnlace Paquetería S.L.'),
    (4, 'Pacífico Logística Global Ltd.'),
    (5, 'Cóndor Aéreo Carga')
ON CONFLICT DO NOTHING;

-- General zones served by each agent.
INSERT INTO zonas_x_agentes (agente, zona) VALUES
    (1, 1), (2, 2), (2, 3), (3, 4), (4, 5), (4, 6), (5, 1), (5, 3)
ON CONFLICT DO NOTHING;
