#include "geography/register.h"

#include "geography/geography_dataobjects.h"

void registerGeography()
{
    registerGeographyLists();
}
