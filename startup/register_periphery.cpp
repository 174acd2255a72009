#include "startup/register.h"

// Filled by the branch that builds these windows.
void registerStartupPeriphery() {}
