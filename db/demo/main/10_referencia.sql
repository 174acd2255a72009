-- Demo data: currencies, shipment types, surcharge periods, domestic places, staff and the demo user.
-- Every file of this folder can be applied again: rows whose key exists are left as they are.

INSERT INTO monedas (moneda, simbolo, descripcion) VALUES
    (1, 'Gs.', 'Guaraní'),
    (2, 'US$', 'Dólar estadounidense'),
    (3, '€', 'Euro'),
    (4, 'R$', 'Real brasileño'),
    (5, '$', 'Peso argentino')
ON CONFLICT DO NOTHING;

-- Type 1 is what a new waybill starts with, and the charge computation prices it by zone alone:
-- documents at a flat price. The other types are priced by weight.
INSERT INTO tipo_envio_int (tipo, descripcion, sigla, observacion) VALUES
    (1, 'Documentos', 'DOC', 'Sobres y documentos sin valor comercial. Tarifa plana por zona.'),
    (2, 'Paquetes', 'PAQ', 'Mercadería con valor comercial. Tarifa por peso, cada medio kilo.'),
    (3, 'Muestras', 'MUE', 'Muestras sin valor comercial. Tarifa por peso, cada medio kilo.')
ON CONFLICT DO NOTHING;

-- Periods are relative to the day the data is loaded, so that the demo waybills of the last
-- six months and a waybill entered today all fall inside one. They are disjoint: the waybill
-- form reads a single period per date.
INSERT INTO fuel_int (fuel, valor, desde, hasta) VALUES
    (1, 14.50, current_date - 365, current_date - 181),
    (2, 15.75, current_date - 180, current_date - 91),
    (3, 16.25, current_date - 90,  current_date - 31),
    (4, 17.00, current_date - 30,  current_date + 365)
ON CONFLICT DO NOTHING;

INSERT INTO seguros_int (seguro, valor, desde, hasta) VALUES
    (1, 1.50, current_date - 365, current_date - 91),
    (2, 1.75, current_date - 90,  current_date + 365)
ON CONFLICT DO NOTHING;

-- Domestic departments, cities and zones offered to customers and contacts.
INSERT INTO departamentos (departamento, descripcion) VALUES
    (1, 'Concepción'), (2, 'San Pedro'), (3, 'Cordillera'), (4, 'Guairá'), (5, 'Caaguazú'),
    (6, 'Caazapá'), (7, 'Itapúa'), (8, 'Misiones'), (9, 'Paraguarí'), (10, 'Alto Paraná'),
    (11, 'Central'), (12, 'Ñeembucú'), (13, 'Amambay'), (14, 'Canindeyú'), (15, 'Presidente Hayes'),
    (16, 'Alto Paraguay'), (17, 'Boquerón'), (18, 'Asunción (Capital)')
ON CONFLICT DO NOTHING;

INSERT INTO ciudades (departamento, ciudad, descripcion) VALUES
    (1, 1, 'Concepción'), (1, 2, 'Horqueta'),
    (2, 1, 'San Pedro del Ycuamandiyú'),
    (3, 1, 'Caacupé'), (3, 2, 'San Bernardino'),
    (4, 1, 'Villarrica'),
    (5, 1, 'Coronel Oviedo'), (5, 2, 'Caaguazú'),
    (6, 1, 'Caazapá'),
    (7, 1, 'Encarnación'), (7, 2, 'Hohenau'), (7, 3, 'Obligado'),
    (8, 1, 'San Juan Bautista'),
    (9, 1, 'Paraguarí'),
    (10, 1, 'Ciudad del Este'), (10, 2, 'Hernandarias'), (10, 3, 'Presidente Franco'), (10, 4, 'Minga Guazú'),
    (11, 1, 'San Lorenzo'), (11, 2, 'Luque'), (11, 3, 'Fernando de la Mora'), (11, 4, 'Lambaré'),
    (11, 5, 'Capiatá'), (11, 6, 'Limpio'), (11, 7, 'Mariano Roque Alonso'), (11, 8, 'Ñemby'),
    (12, 1, 'Pilar'),
    (13, 1, 'Pedro Juan Caballero'),
    (14, 1, 'Salto del Guairá'),
    (15, 1, 'Villa Hayes'),
    (16, 1, 'Fuerte Olimpo'),
    (17, 1, 'Filadelfia'), (17, 2, 'Loma Plata'),
    (18, 1, 'Asunción')
ON CONFLICT DO NOTHING;

INSERT INTO zonas (zona, descripcion) VALUES
    (1, 'Asunción'),
    (2, 'Gran Asunción'),
    (3, 'Interior - Este'),
    (4, 'Interior - Sur'),
    (5, 'Interior - Norte'),
    (6, 'Chaco')
ON CONFLICT DO NOTHING;

-- Messengers named on waybills.
INSERT INTO funcionarios (funcionario, descripcion) VALUES
    (1, 'Benítez Ortiz, Carlos Daniel'),
    (2, 'Giménez Rojas, Luis Alberto'),
    (3, 'Acosta Vera, María Fernanda'),
    (4, 'Duarte Cáceres, Hugo Ramón'),
    (5, 'Villalba Núñez, Rodrigo Javier'),
    (6, 'Ramírez Sosa, Liz Carolina'),
    (7, 'Martínez Ayala, Pedro Pablo'),
    (8, 'Cabrera Insfrán, Nelson David')
ON CONFLICT DO NOTHING;

-- The demo login is a full user: "A" enables every button of the customer browse.
INSERT INTO usuarios (usuario, tipo) VALUES ('demo', 'A')
ON CONFLICT DO NOTHING;
