#pragma once

#include "runtime/value/value.h"

#include <QString>

#include <functional>
#include <span>

namespace rt::expr {

using FunctionBody = std::function<Value(std::span<const Value>)>;

// A function that expressions call by name with values: a built-in, or one of the
// application's own global functions.
struct FunctionInfo
{
    FunctionBody body;
    unsigned arities = 0;   // bit n set: callable with n arguments
    bool pure = true;       // same arguments, same result: calls on constants fold at parse time

    bool accepts(int count) const { return count >= 0 && count < 32 && (arities >> count) & 1u; }
};

// The function called `name` (without regard to case), or null. Built-ins first, then the
// application's functions.
const FunctionInfo *findFunction(const QString &name);

// Makes a global function of the application, taking `argumentCount` values, callable from
// expressions (e.g. get_vers()). Call at start-up, before the expressions that use it are parsed.
void registerFunction(const QString &name, int argumentCount, FunctionBody body);

} // namespace rt::expr
