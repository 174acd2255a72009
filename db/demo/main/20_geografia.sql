-- Demo data: countries and their cities, localities, and the general zones with their
-- countries, cities and base-and-fraction tariffs.
-- Country codes are the three-digit numeric codes, zero-padded as the country form pads them.

INSERT INTO paises (pais, descripcion) VALUES
    ('032', 'Argentina'), ('068', 'Bolivia'), ('076', 'Brasil'), ('152', 'Chile'),
    ('170', 'Colombia'), ('218', 'Ecuador'), ('604', 'Perú'), ('858', 'Uruguay'),
    ('862', 'Venezuela'), ('600', 'Paraguay'),
    ('484', 'México'), ('591', 'Panamá'), ('188', 'Costa Rica'), ('320', 'Guatemala'),
    ('214', 'República Dominicana'),
    ('840', 'Estados Unidos'), ('124', 'Canadá'),
    ('724', 'España'), ('620', 'Portugal'), ('250', 'Francia'), ('276', 'Alemania'),
    ('380', 'Italia'), ('826', 'Reino Unido'), ('528', 'Países Bajos'), ('056', 'Bélgica'),
    ('756', 'Suiza'), ('752', 'Suecia'),
    ('156', 'China'), ('392', 'Japón'), ('410', 'Corea del Sur'), ('356', 'India'),
    ('036', 'Australia'), ('710', 'Sudáfrica'), ('784', 'Emiratos Árabes Unidos'), ('376', 'Israel')
ON CONFLICT DO NOTHING;

-- City numbers count from 1 within each country, as the country form numbers them.
INSERT INTO ciudades_int (pais, ciudad, descripcion) VALUES
    ('032', 1, 'Buenos Aires'), ('032', 2, 'Córdoba'), ('032', 3, 'Rosario'), ('032', 4, 'Posadas'), ('032', 5, 'Mendoza'),
    ('068', 1, 'Santa Cruz de la Sierra'), ('068', 2, 'La Paz'), ('068', 3, 'Cochabamba'),
    ('076', 1, 'São Paulo'), ('076', 2, 'Río de Janeiro'), ('076', 3, 'Foz do Iguaçu'), ('076', 4, 'Curitiba'), ('076', 5, 'Porto Alegre'),
    ('152', 1, 'Santiago'), ('152', 2, 'Valparaíso'), ('152', 3, 'Antofagasta'), ('152', 4, 'Iquique'),
    ('170', 1, 'Bogotá'), ('170', 2, 'Medellín'), ('170', 3, 'Cali'),
    ('218', 1, 'Quito'), ('218', 2, 'Guayaquil'),
    ('604', 1, 'Lima'), ('604', 2, 'Arequipa'),
    ('858', 1, 'Montevideo'), ('858', 2, 'Punta del Este'),
    ('862', 1, 'Caracas'), ('862', 2, 'Valencia'),
    ('600', 1, 'Asunción'), ('600', 2, 'Ciudad del Este'), ('600', 3, 'Encarnación'),
    ('484', 1, 'Ciudad de México'), ('484', 2, 'Guadalajara'), ('484', 3, 'Monterrey'),
    ('591', 1, 'Ciudad de Panamá'), ('591', 2, 'Colón'),
    ('188', 1, 'San José'),
    ('320', 1, 'Ciudad de Guatemala'),
    ('214', 1, 'Santo Domingo'),
    ('840', 1, 'Miami'), ('840', 2, 'Nueva York'), ('840', 3, 'Los Ángeles'), ('840', 4, 'Houston'), ('840', 5, 'Chicago'),
    ('124', 1, 'Toronto'), ('124', 2, 'Montreal'), ('124', 3, 'Vancouver'),
    ('724', 1, 'Madrid'), ('724', 2, 'Barcelona'), ('724', 3, 'Valencia'), ('724', 4, 'Sevilla'),
    ('620', 1, 'Lisboa'), ('620', 2, 'Oporto'),
    ('250', 1, 'París'), ('250', 2, 'Lyon'),
    ('276', 1, 'Berlín'), ('276', 2, 'Fráncfort'), ('276', 3, 'Hamburgo'), ('276', 4, 'Múnich'),
    ('380', 1, 'Roma'), ('380', 2, 'Milán'),
    ('826', 1, 'Londres'), ('826', 2, 'Mánchester'),
    ('528', 1, 'Ámsterdam'), ('528', 2, 'Róterdam'),
    ('056', 1, 'Bruselas'), ('056', 2, 'Amberes'),
    ('756', 1, 'Zúrich'), ('756', 2, 'Ginebra'),
    ('752', 1, 'Estocolmo'),
    ('156', 1, 'Shanghái'), ('156', 2, 'Pekín'), ('156', 3, 'Shenzhen'),
    ('392', 1, 'Tokio'), ('392', 2, 'Osaka'),
    ('410', 1, 'Seúl'),
    ('356', 1, 'Nueva Delhi'), ('356', 2, 'Bombay'),
    ('036', 1, 'Sídney'), ('036', 2, 'Melbourne'),
    ('710', 1, 'Johannesburgo'), ('710', 2, 'Ciudad del Cabo'),
    ('784', 1, 'Dubái'),
    ('376', 1, 'Tel Aviv')
ON CONFLICT DO NOTHING;

INSERT INTO localidades_int (pais, ciudad, localidad, descripcion) VALUES
    ('032', 1, 1, 'Palermo'), ('032', 1, 2, 'Recoleta'), ('032', 1, 3, 'Belgrano'), ('032', 1, 4, 'San Telmo'),
    ('076', 1, 1, 'Pinheiros'), ('076', 1, 2, 'Moema'), ('076', 1, 3, 'Santo Amaro'),
    ('840', 1, 1, 'Doral'), ('840', 1, 2, 'Coral Gables')
ON CONFLICT DO NOTHING;

-- General zones, each priced in a currency; the agents abroad serve them.
INSERT INTO zonas_int (zona, descripcion, moneda) VALUES
    (1, 'Sudamérica', 2),
    (2, 'Norteamérica', 2),
    (3, 'Centroamérica y Caribe', 2),
    (4, 'Europa', 3),
    (5, 'Asia y Oceanía', 2),
    (6, 'África y Medio Oriente', 2)
ON CONFLICT DO NOTHING;

-- Every country in the whole, except Brazil, of which only the cities listed below belong to
-- the zone (resto 'N').
INSERT INTO paises_x_zonas (pais, zona, resto)
SELECT p.pais, z.zona, CASE WHEN p.pais = '076' THEN 'N' ELSE 'S' END
FROM (VALUES
    (1, ARRAY['032', '068', '076', '152', '170', '218', '604', '858', '862']),
    (2, ARRAY['840', '124']),
    (3, ARRAY['484', '591', '188', '320', '214']),
    (4, ARRAY['724', '620', '250', '276', '380', '826', '528', '056', '756', '752']),
    (5, ARRAY['156', '392', '410', '356', '036']),
    (6, ARRAY['710', '784', '376'])
) AS z (zona, paises)
CROSS JOIN LATERAL unnest(z.paises) AS p (pais)
ON CONFLICT DO NOTHING;

-- The city number is held as text in this table.
INSERT INTO ciudades_x_zonas (zona, pais, ciudad) VALUES
    (1, '076', '1'), (1, '076', '3'), (1, '076', '4')
ON CONFLICT DO NOTHING;

INSERT INTO tarifario_x_zona (zona, tipo, peso_base, peso_fraccion, monto_base, monto_fraccion) VALUES
    (1, 1, 0.5, 0.5, 22.00, 0.00), (1, 2, 0.5, 0.5, 28.00, 4.50), (1, 3, 0.5, 0.5, 23.80, 3.83),
    (2, 1, 0.5, 0.5, 32.00, 0.00), (2, 2, 0.5, 0.5, 42.00, 6.75), (2, 3, 0.5, 0.5, 35.70, 5.74),
    (3, 1, 0.5, 0.5, 30.00, 0.00), (3, 2, 0.5, 0.5, 38.00, 6.25), (3, 3, 0.5, 0.5, 32.30, 5.31),
    (4, 1, 0.5, 0.5, 36.00, 0.00), (4, 2, 0.5, 0.5, 48.00, 7.50), (4, 3, 0.5, 0.5, 40.80, 6.38),
    (5, 1, 0.5, 0.5, 42.00, 0.00), (5, 2, 0.5, 0.5, 55.00, 8.75), (5, 3, 0.5, 0.5, 46.75, 7.44),
    (6, 1, 0.5, 0.5, 42.00, 0.00), (6, 2, 0.5, 0.5, 55.00, 8.75), (6, 3, 0.5, 0.5, 46.75, 7.44)
ON CONFLICT DO NOTHING;
