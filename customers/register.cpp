/*
 * Enters the customer and contact data objects and window classes into the runtime's registries
 * under fixed names. It has to run before a window or a data object is asked for by name, as the
 * customer form does when it sets its data object.
 */
#include "customers/register.h"

#include "customers/contact_dataobjects.h"
#include "customers/customer_dataobjects.h"
#include "customers/domestic_lists.h"
#include "customers/w_abm_clientes.h"
#include "customers/w_abm_contactos.h"
#include "customers/w_ww_clientes.h"
#include "customers/w_ww_contactos.h"
#include "customers/w_ww_destinos_contactos.h"
#include "runtime/window/window_registry.h"

void registerCustomers()
{
    rt::registerDataObject(dddw_departamentos_lista());
    rt::registerDataObject(dddw_ciudades_departamento());
    rt::registerDataObject(dddw_zonas_lista());
    rt::registerDataObject(ww_clientes());
    rt::registerDataObject(dw_abm_clientes());
    rt::registerDataObject(ww_contactos());
    rt::registerDataObject(ww_contactos_destinos());
    rt::registerDataObject(dw_abm_contactos());
    // The name is a plain string, not tied to the class: renaming a class means changing its
    // string here and wherever a window is opened by it.
    rt::WindowRegistry::registerClass<w_ww_clientes>(QStringLiteral("w_ww_clientes"));
    rt::WindowRegistry::registerClass<w_abm_clientes>(QStringLiteral("w_abm_clientes"));
    rt::WindowRegistry::registerClass<w_ww_contactos>(QStringLiteral("w_ww_contactos"));
    rt::WindowRegistry::registerClass<w_ww_destinos_contactos>(QStringLiteral("w_ww_destinos_contactos"));
    rt::WindowRegistry::registerClass<w_abm_contactos>(QStringLiteral("w_abm_contactos"));
}
