/*
 * Answers whether a form field is empty, converting only non-null values to text.
 */
#include "basewindows/blank_value.h"

bool isBlank(const rt::Value &value)
{
    return value.isNull() || value.toString().isEmpty();
}
