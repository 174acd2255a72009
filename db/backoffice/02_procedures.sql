-- Entry points through which the courier system writes into the back office.
-- Callers pass every parameter by name; the caller commits.
-- Numbers arrive as numeric so that whole and decimal values, bound or literal, all match;
-- the tables hold them in their own types.

-- Records one customer; sending the same customer again replaces its row (key cliente).
CREATE OR REPLACE PROCEDURE admin.sp_mm_clientes_insertar(
    cliente                numeric,
    descripcion            varchar,
    documento              varchar,
    digito_verificador     varchar,
    direccion              varchar,
    localidad              numeric,
    barrio                 numeric,
    telefono               varchar,
    celular                varchar,
    fax                    varchar,
    email                  varchar,
    condicion_venta        numeric,
    limite_credito         numeric,
    morosidad_dias_bloqueo numeric,
    fecha_limite_credito   date,
    contacto               varchar,
    lista                  numeric,
    zona                   numeric,
    pago_iva               varchar,
    tipo_cliente           numeric,
    canal                  numeric,
    agente                 numeric,
    repositor              numeric,
    fecha_ingreso          date,
    empresa                numeric,
    codigo_alternativo     varchar,
    latitud                numeric,
    longitud               numeric)
LANGUAGE plpgsql
AS $$
BEGIN
    INSERT INTO admin.clientes AS c (
        cliente, descripcion, documento, digito_verificador, direccion, localidad, barrio,
        telefono, celular, fax, email, condicion_venta, limite_credito, morosidad_dias_bloqueo,
        fecha_limite_credito, contacto, lista, zona, pago_iva, tipo_cliente, canal, agente,
        repositor, fecha_ingreso, empresa, codigo_alternativo, latitud, longitud)
    VALUES (
        sp_mm_clientes_insertar.cliente, sp_mm_clientes_insertar.descripcion,
        sp_mm_clientes_insertar.documento, sp_mm_clientes_insertar.digito_verificador,
        sp_mm_clientes_insertar.direccion, sp_mm_clientes_insertar.localidad,
        sp_mm_clientes_insertar.barrio, sp_mm_clientes_insertar.telefono,
        sp_mm_clientes_insertar.celular, sp_mm_clientes_insertar.fax,
        sp_mm_clientes_insertar.email, sp_mm_clientes_insertar.condicion_venta,
        sp_mm_clientes_insertar.limite_credito, sp_mm_clientes_insertar.morosidad_dias_bloqueo,
        sp_mm_clientes_insertar.fecha_limite_credito, sp_mm_clientes_insertar.contacto,
        sp_mm_clientes_insertar.lista, sp_mm_clientes_insertar.zona,
        sp_mm_clientes_insertar.pago_iva, sp_mm_clientes_insertar.tipo_cliente,
        sp_mm_clientes_insertar.canal, sp_mm_clientes_insertar.agente,
        sp_mm_clientes_insertar.repositor, sp_mm_clientes_insertar.fecha_ingreso,
        sp_mm_clientes_insertar.empresa, sp_mm_clientes_insertar.codigo_alternativo,
        sp_mm_clientes_insertar.latitud, sp_mm_clientes_insertar.longitud)
    ON CONFLICT ON CONSTRAINT clientes_pkey DO UPDATE SET
        descripcion            = EXCLUDED.descripcion,
        documento              = EXCLUDED.documento,
        digito_verificador     = EXCLUDED.digito_verificador,
        direccion              = EXCLUDED.direccion,
        localidad              = EXCLUDED.localidad,
        barrio                 = EXCLUDED.barrio,
        telefono               = EXCLUDED.telefono,
        celular                = EXCLUDED.celular,
        fax                    = EXCLUDED.fax,
        email                  = EXCLUDED.email,
        condicion_venta        = EXCLUDED.condicion_venta,
        limite_credito         = EXCLUDED.limite_credito,
        morosidad_dias_bloqueo = EXCLUDED.morosidad_dias_bloqueo,
        fecha_limite_credito   = EXCLUDED.fecha_limite_credito,
        contacto               = EXCLUDED.contacto,
        lista                  = EXCLUDED.lista,
        zona                   = EXCLUDED.zona,
        pago_iva               = EXCLUDED.pago_iva,
        tipo_cliente           = EXCLUDED.tipo_cliente,
        canal                  = EXCLUDED.canal,
        agente                 = EXCLUDED.agente,
        repositor              = EXCLUDED.repositor,
        fecha_ingreso          = EXCLUDED.fecha_ingreso,
        empresa                = EXCLUDED.empresa,
        codigo_alternativo     = EXCLUDED.codigo_alternativo,
        latitud                = EXCLUDED.latitud,
        longitud               = EXCLUDED.longitud;
END
$$;

-- Records one amount line of a waybill; sending the same line again (same waybill, line number
-- and product) replaces it, so repeated transfers do not pile up copies. Line 1 is always sent
-- first: it starts the waybill afresh, removing its other lines, so that after any send the
-- waybill holds exactly the lines sent (a charge that dropped to 0 is no longer sent).
CREATE OR REPLACE PROCEDURE admin.sp_mm_guias(
    guia              varchar,
    empresa           numeric,
    tipo_guia         numeric,
    cliente           numeric,
    cliente_destino   numeric,
    empresa_asociada  numeric,
    fecha_guia        date,
    lista             numeric,
    moneda            numeric,
    item              numeric,
    producto          varchar,
    cantidad          numeric,
    precio_venta_iva  numeric,
    condicion_venta   numeric,
    factura           varchar,
    compania_embarque numeric,
    compania_destino  numeric,
    puerto_embarque   numeric,
    puerto_destino    numeric,
    tipo_cobro        numeric,
    prioridad         numeric,
    peso_bruto        numeric,
    peso_cobrar       numeric,
    u_m               numeric,
    agencia           numeric,
    observacion       varchar,
    ruc               varchar,
    dv_ruc            varchar,
    cliente_nombre    varchar)
LANGUAGE plpgsql
AS $$
BEGIN
    IF sp_mm_guias.item = 1 THEN
        DELETE FROM admin.guias AS g
        WHERE g.guia = sp_mm_guias.guia
          AND NOT (g.item = 1 AND g.producto = sp_mm_guias.producto);
    END IF;
    INSERT INTO admin.guias AS g (
        guia, empresa, tipo_guia, cliente, cliente_destino, empresa_asociada, fecha_guia, lista,
        moneda, item, producto, cantidad, precio_venta_iva, condicion_venta, factura,
        compania_embarque, compania_destino, puerto_embarque, puerto_destino, tipo_cobro,
        prioridad, peso_bruto, peso_cobrar, u_m, agencia, observacion, ruc, dv_ruc,
        cliente_nombre)
    VALUES (
        sp_mm_guias.guia, sp_mm_guias.empresa, sp_mm_guias.tipo_guia, sp_mm_guias.cliente,
        sp_mm_guias.cliente_destino, sp_mm_guias.empresa_asociada, sp_mm_guias.fecha_guia,
        sp_mm_guias.lista, sp_mm_guias.moneda, sp_mm_guias.item, sp_mm_guias.producto,
        sp_mm_guias.cantidad, sp_mm_guias.precio_venta_iva, sp_mm_guias.condicion_venta,
        sp_mm_guias.factura, sp_mm_guias.compania_embarque, sp_mm_guias.compania_destino,
        sp_mm_guias.puerto_embarque, sp_mm_guias.puerto_destino, sp_mm_guias.tipo_cobro,
        sp_mm_guias.prioridad, sp_mm_guias.peso_bruto, sp_mm_guias.peso_cobrar, sp_mm_guias.u_m,
        sp_mm_guias.agencia, sp_mm_guias.observacion, sp_mm_guias.ruc, sp_mm_guias.dv_ruc,
        sp_mm_guias.cliente_nombre)
    ON CONFLICT ON CONSTRAINT guias_pkey DO UPDATE SET
        empresa           = EXCLUDED.empresa,
        tipo_guia         = EXCLUDED.tipo_guia,
        cliente           = EXCLUDED.cliente,
        cliente_destino   = EXCLUDED.cliente_destino,
        empresa_asociada  = EXCLUDED.empresa_asociada,
        fecha_guia        = EXCLUDED.fecha_guia,
        lista             = EXCLUDED.lista,
        moneda            = EXCLUDED.moneda,
        cantidad          = EXCLUDED.cantidad,
        precio_venta_iva  = EXCLUDED.precio_venta_iva,
        condicion_venta   = EXCLUDED.condicion_venta,
        factura           = EXCLUDED.factura,
        compania_embarque = EXCLUDED.compania_embarque,
        compania_destino  = EXCLUDED.compania_destino,
        puerto_embarque   = EXCLUDED.puerto_embarque,
        puerto_destino    = EXCLUDED.puerto_destino,
        tipo_cobro        = EXCLUDED.tipo_cobro,
        prioridad         = EXCLUDED.prioridad,
        peso_bruto        = EXCLUDED.peso_bruto,
        peso_cobrar       = EXCLUDED.peso_cobrar,
        u_m               = EXCLUDED.u_m,
        agencia           = EXCLUDED.agencia,
        observacion       = EXCLUDED.observacion,
        ruc               = EXCLUDED.ruc,
        dv_ruc            = EXCLUDED.dv_ruc,
        cliente_nombre    = EXCLUDED.cliente_nombre;
END
$$;
