-- Back-office database: customers, invoices and waybill lines received from the courier system.

CREATE SCHEMA IF NOT EXISTS admin;

-- The transfers clear and update these tables by their bare names ("delete from guias"),
-- so sessions of this database look in schema admin first.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = admin, public', current_database());
END
$$;

-- Back-office customers; number 0 and below are the back office's own and survive a clearing.
CREATE TABLE IF NOT EXISTS admin.clientes (
    cliente                integer PRIMARY KEY,
    descripcion            varchar(150),
    documento              varchar(15),
    digito_verificador     varchar(1),
    direccion              varchar(75),
    localidad              integer,
    barrio                 integer,
    telefono               varchar(15),
    celular                varchar(15),
    fax                    varchar(15),
    email                  varchar(75),
    condicion_venta        integer,
    limite_credito         numeric(15,2),
    morosidad_dias_bloqueo integer,
    fecha_limite_credito   date,
    contacto               varchar(150),
    lista                  integer,
    zona                   integer,
    pago_iva               varchar(1),
    tipo_cliente           integer,
    canal                  integer,
    agente                 integer,
    repositor              integer,
    fecha_ingreso          date,
    empresa                integer,
    codigo_alternativo     varchar(20),
    latitud                numeric(10,7),
    longitud               numeric(10,7)
);

-- Back-office invoices; the courier system only clears them.
CREATE TABLE IF NOT EXISTS admin.facturas (
    empresa         integer     NOT NULL,
    factura         varchar(13) NOT NULL,
    cliente         integer,
    fecha           date,
    condicion_venta integer,
    total           numeric(15,2),
    PRIMARY KEY (empresa, factura)
);

-- Amount lines of waybills: one row per waybill, line number and product.
CREATE TABLE IF NOT EXISTS admin.guias (
    guia              varchar(13)   NOT NULL,
    item              integer       NOT NULL,
    producto          varchar(3)    NOT NULL,
    empresa           integer,
    tipo_guia         integer,
    cliente           integer,
    cliente_destino   integer,
    empresa_asociada  integer,
    fecha_guia        date,
    lista             integer,
    moneda            integer,
    cantidad          numeric(12,3),
    precio_venta_iva  numeric(15,2),
    condicion_venta   integer,
    factura           varchar(13),
    compania_embarque integer,
    compania_destino  integer,
    puerto_embarque   integer,
    puerto_destino    integer,
    tipo_cobro        integer,
    prioridad         integer,
    peso_bruto        numeric(12,3),
    peso_cobrar       numeric(12,3),
    u_m               integer,
    agencia           integer,
    observacion       varchar(250),
    ruc               varchar(15),
    dv_ruc            varchar(1),
    cliente_nombre    varchar(150),
    PRIMARY KEY (guia, item, producto)
);
