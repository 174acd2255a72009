-- Demo data: export and import tariff zones, the countries and cities they cover, the prices by
-- half kilogram and the excess steps. Prices are in dollars, before surcharges.

-- One line per zone: the flat document price, the first half kilogram and each further half
-- kilogram of a package, for exports and for imports. Zone numbers are shared by both
-- directions: an import heavier than its table is priced from the export excess step of the
-- same zone number and shipment type.
CREATE TEMP TABLE demo_zona (
    zona            integer PRIMARY KEY,
    descripcion     text,
    paises          text[],
    documento       numeric(12, 2),
    export_base     numeric(12, 2),
    export_medio_kg numeric(12, 2),
    import_base     numeric(12, 2),
    import_medio_kg numeric(12, 2)
);

INSERT INTO demo_zona VALUES
    (1, 'Zona 1 - Mercosur, Bolivia y Chile', ARRAY['032', '068', '076', '152', '858'], 22.00, 28.00, 4.50, 30.00, 4.75),
    (2, 'Zona 2 - Resto de Sudamérica', ARRAY['170', '218', '604', '862'], 26.00, 34.00, 5.50, 36.00, 5.75),
    (3, 'Zona 3 - México, Centroamérica y Caribe', ARRAY['484', '591', '188', '320', '214'], 30.00, 38.00, 6.25, 40.00, 6.50),
    (4, 'Zona 4 - Estados Unidos y Canadá', ARRAY['840', '124'], 32.00, 42.00, 6.75, 45.00, 7.00),
    (5, 'Zona 5 - Europa', ARRAY['724', '620', '250', '276', '380', '826', '528', '056', '756', '752'], 36.00, 48.00, 7.50, 52.00, 7.75),
    (6, 'Zona 6 - Asia, Oceanía, África y Medio Oriente', ARRAY['156', '392', '410', '356', '036', '710', '784', '376'], 42.00, 55.00, 8.75, 60.00, 9.00);

-- Samples are charged this share of the package price.
CREATE TEMP TABLE demo_tipo_por_peso (tipo integer PRIMARY KEY, factor numeric);
INSERT INTO demo_tipo_por_peso VALUES (2, 1.00), (3, 0.85);

INSERT INTO zonas_exportacion (zona, descripcion)
SELECT zona, descripcion FROM demo_zona
ON CONFLICT DO NOTHING;

INSERT INTO zonas_importacion (zona, descripcion)
SELECT zona, descripcion FROM demo_zona
ON CONFLICT DO NOTHING;

-- Whole countries ('S'); Miami, the carriers' hub, is priced as zone 3 although the rest of
-- its country is zone 4: a city row wins over its country's row.
INSERT INTO destinos_pais_exportacion (pais, todas, zona)
SELECT p.pais, 'S', z.zona
FROM demo_zona z CROSS JOIN LATERAL unnest(z.paises) AS p (pais)
ON CONFLICT DO NOTHING;

INSERT INTO destinos_ciudad_exportacion (pais, ciudad, zona) VALUES ('840', 1, 3)
ON CONFLICT DO NOTHING;

INSERT INTO origen_pais_importacion (zona, pais, todas)
SELECT z.zona, p.pais, 'S'
FROM demo_zona z CROSS JOIN LATERAL unnest(z.paises) AS p (pais)
ON CONFLICT DO NOTHING;

INSERT INTO origen_ciudad_importacion (zona, pais, ciudad) VALUES (3, '840', 1)
ON CONFLICT DO NOTHING;

-- Documents: one row per zone, since type 1 is read without the weight.
INSERT INTO tarifas_exportacion (zona, tipo, peso, precio)
SELECT zona, 1, 0.5, documento FROM demo_zona
ON CONFLICT DO NOTHING;

-- Packages and samples: a row at every half kilogram up to 20 kg, so that every stepped weight
-- of the table finds its own row; prices rise with the weight, as the excess step expects.
INSERT INTO tarifas_exportacion (zona, tipo, peso, precio)
SELECT z.zona, t.tipo, k * 0.5, round((z.export_base + (k - 1) * z.export_medio_kg) * t.factor, 2)
FROM demo_zona z
CROSS JOIN demo_tipo_por_peso t
CROSS JOIN generate_series(1, 40) AS k
ON CONFLICT DO NOTHING;

-- Beyond 20 kg each further half kilogram costs what it costs inside the table.
INSERT INTO excedentes_exportacion (zona, tipo, adicional, frecuencia)
SELECT z.zona, t.tipo, round(z.export_medio_kg * t.factor, 2), 0.5
FROM demo_zona z
CROSS JOIN demo_tipo_por_peso t
ON CONFLICT DO NOTHING;

INSERT INTO tarifas_importacion (zona, peso, precio)
SELECT z.zona, k * 0.5, z.import_base + (k - 1) * z.import_medio_kg
FROM demo_zona z
CROSS JOIN generate_series(1, 40) AS k
ON CONFLICT DO NOTHING;
