/*
 * Enters w_error in the window registry under its class name.
 */
#include "shell/register_periphery.h"

#include "runtime/window/window_registry.h"
#include "shell/w_error.h"

void registerShellPeriphery()
{
    rt::WindowRegistry::registerClass<w_error>(QStringLiteral("w_error"));
}
