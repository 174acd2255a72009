/*
 * Enters window classes in the window registry under their class names, so that a window can be
 * asked for by a string. One function adds the shell's own windows and the dw_versiones data
 * object; the other runs it first and then the registration of each business subsystem.
 */
#include "shell/register.h"

#include "customers/register.h"
#include "geography/register.h"
#include "parties/register.h"
#include "rates/register.h"
#include "reports/register.h"
#include "runtime/window/window_registry.h"
#include "shell/dw_versiones.h"
#include "shell/w_error.h"
#include "shell/w_mnu_zevadizoduvov.h"
#include "shell/w_principal_zevadizoduvov.h"
#include "waybills/register.h"

void registerShell()
{
    rt::WindowRegistry::registerClass<w_principal_zevadizoduvov>(QStringLiteral("w_principal_zevadizoduvov"));
    rt::WindowRegistry::registerClass<w_mnu_zevadizoduvov>(QStringLiteral("w_mnu_zevadizoduvov"));
    rt::WindowRegistry::registerClass<w_error>(QStringLiteral("w_error"));
    register_dw_versiones();
}

void registerZevadizoduvov()
{
    registerShell();
    registerGeography();
    registerRates();
    registerCustomers();
    registerParties();
    registerWaybills();
    registerReports();
}
