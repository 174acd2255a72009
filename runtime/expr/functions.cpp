/*
 * Keeps two tables of functions that expressions can call by name: the built-ins, filled on first
 * use, and the application's own, filled through registration. Small adaptors wrap plain functions
 * of fixed parameter counts into one body type that takes a span, and record the accepted counts
 * as a bit mask. The bodies index their arguments without checking the size, so a caller has to
 * test accepts() first.
 */
#include "runtime/expr/functions.h"

#include "runtime/value/builtins.h"

#include <QHash>

namespace rt::expr {

namespace {

using Args = std::span<const Value>;

// One bit per argument count, so forms combine with |: arity(2) | arity(3) is 4 | 8 = 12, and
// accepts(3) finds bit 3 set. n must lie between 0 and 31.
constexpr unsigned arity(int n)
{
    return 1u << n;
}

// The typed function pointer picks the right overload when the name passed in has several. The
// lambda captures the pointer by value, so the entry refers to nothing local.
FunctionInfo one(Value (*f)(const Value &))
{
    return {[f](Args a) { return f(a[0]); }, arity(1)};
}

FunctionInfo two(Value (*f)(const Value &, const Value &))
{
    return {[f](Args a) { return f(a[0], a[1]); }, arity(2)};
}

FunctionInfo three(Value (*f)(const Value &, const Value &, const Value &))
{
    return {[f](Args a) { return f(a[0], a[1], a[2]); }, arity(3)};
}

// A function with two forms, such as pos(s, t) and pos(s, t, start).
FunctionInfo twoOrThree(Value (*f2)(const Value &, const Value &),
                        Value (*f3)(const Value &, const Value &, const Value &))
{
    // Any count other than 2 goes to f3, which reads a[2]; the mask is what keeps shorter calls
    // away from it.
    return {[f2, f3](Args a) { return a.size() == 2 ? f2(a[0], a[1]) : f3(a[0], a[1], a[2]); },
            arity(2) | arity(3)};
}

FunctionInfo oneOrThree(Value (*f1)(const Value &), Value (*f3)(const Value &, const Value &, const Value &))
{
    return {[f1, f3](Args a) { return a.size() == 1 ? f1(a[0]) : f3(a[0], a[1], a[2]); },
            arity(1) | arity(3)};
}

FunctionInfo oneOrTwo(Value (*f1)(const Value &), Value (*f2)(const Value &, const Value &))
{
    return {[f1, f2](Args a) { return a.size() == 1 ? f1(a[0]) : f2(a[0], a[1]); }, arity(1) | arity(2)};
}

// Keys must be in lower case, because findFunction() lowers the requested name and then looks for
// an exact match. An entry counts as pure unless it passes false, so a function whose result can
// change between calls has to say so.
QHash<QString, FunctionInfo> makeBuiltins()
{
    QHash<QString, FunctionInfo> f;
    // text
    f.insert(QStringLiteral("len"), one(rt::Len));
    // The same name is passed twice, and each parameter's type selects a different overload: first
    // the two-argument form, then the three-argument one.
    f.insert(QStringLiteral("pos"), twoOrThree(rt::Pos, rt::Pos));
    f.insert(QStringLiteral("lastpos"), twoOrThree(rt::LastPos, rt::LastPos));
    f.insert(QStringLiteral("mid"), twoOrThree(rt::Mid, rt::Mid));
    f.insert(QStringLiteral("left"), two(rt::Left));
    f.insert(QStringLiteral("right"), two(rt::Right));
    f.insert(QStringLiteral("trim"), one(rt::Trim));
    f.insert(QStringLiteral("lefttrim"), one(rt::LeftTrim));
    f.insert(QStringLiteral("righttrim"), one(rt::RightTrim));
    f.insert(QStringLiteral("upper"), one(rt::Upper));
    f.insert(QStringLiteral("lower"), one(rt::Lower));
    f.insert(QStringLiteral("wordcap"), one(rt::WordCap));
    // No adaptor covers four arguments, so the lambda is written out here.
    f.insert(QStringLiteral("replace"),
             {[](Args a) { return rt::Replace(a[0], a[1], a[2], a[3]); }, arity(4)});
    f.insert(QStringLiteral("fill"), two(rt::Fill));
    f.insert(QStringLiteral("space"), one(rt::Space));
    f.insert(QStringLiteral("reverse"), one(rt::Reverse));
    f.insert(QStringLiteral("match"), two(rt::Match));
    f.insert(QStringLiteral("char"), one(rt::Char));
    f.insert(QStringLiteral("asc"), one(rt::Asc));
    // conversions
    f.insert(QStringLiteral("string"), oneOrTwo(rt::String, rt::String));
    f.insert(QStringLiteral("long"), one(rt::Long));
    f.insert(QStringLiteral("integer"), one(rt::Integer));
    f.insert(QStringLiteral("dec"), one(rt::Dec));
    f.insert(QStringLiteral("number"), one(rt::Dec));
    f.insert(QStringLiteral("double"), one(rt::Double));
    f.insert(QStringLiteral("real"), one(rt::Double));
    // One or three arguments but not two: the mask is 2 | 8 = 10, and accepts(2) finds bit 2
    // clear.
    f.insert(QStringLiteral("date"), oneOrThree(rt::Date, rt::Date));
    f.insert(QStringLiteral("datetime"), oneOrTwo(rt::DateTime, rt::DateTime));
    f.insert(QStringLiteral("time"), oneOrThree(rt::Time, rt::Time));
    // tests
    f.insert(QStringLiteral("isnull"), one(rt::IsNull));
    f.insert(QStringLiteral("isnumber"), one(rt::IsNumber));
    f.insert(QStringLiteral("isdate"), one(rt::IsDate));
    f.insert(QStringLiteral("istime"), one(rt::IsTime));
    // numbers
    f.insert(QStringLiteral("abs"), one(rt::Abs));
    f.insert(QStringLiteral("sign"), one(rt::Sign));
    f.insert(QStringLiteral("round"), two(rt::Round));
    f.insert(QStringLiteral("truncate"), two(rt::Truncate));
    f.insert(QStringLiteral("ceiling"), one(rt::Ceiling));
    f.insert(QStringLiteral("int"), one(rt::Int));
    f.insert(QStringLiteral("mod"), two(rt::Mod));
    f.insert(QStringLiteral("sqrt"), one(rt::Sqrt));
    // These compare two plain values; the aggregates of the same name, which run over rows, are
    // AggregateNode's work.
    f.insert(QStringLiteral("max"), two(rt::Max));
    f.insert(QStringLiteral("min"), two(rt::Min));
    f.insert(QStringLiteral("rgb"), three(rt::RGB));
    // dates and times
    f.insert(QStringLiteral("year"), one(rt::Year));
    f.insert(QStringLiteral("month"), one(rt::Month));
    f.insert(QStringLiteral("day"), one(rt::Day));
    f.insert(QStringLiteral("daynumber"), one(rt::DayNumber));
    f.insert(QStringLiteral("dayname"), one(rt::DayName));
    f.insert(QStringLiteral("hour"), one(rt::Hour));
    f.insert(QStringLiteral("minute"), one(rt::Minute));
    f.insert(QStringLiteral("second"), one(rt::Second));
    f.insert(QStringLiteral("daysafter"), two(rt::DaysAfter));
    f.insert(QStringLiteral("secondsafter"), two(rt::SecondsAfter));
    f.insert(QStringLiteral("relativedate"), two(rt::RelativeDate));
    f.insert(QStringLiteral("relativetime"), two(rt::RelativeTime));
    // Not pure: folding it at parse time would freeze the moment of parsing into the expression.
    f.insert(QStringLiteral("now"), {[](Args) { return rt::Now(); }, arity(0), false});
    return f;
}

const QHash<QString, FunctionInfo> &builtins()
{
    static const QHash<QString, FunctionInfo> table = makeBuiltins();
    return table;
}

// A function-local static is built on first use, so registration works even from another file's
// static initialiser.
QHash<QString, FunctionInfo> &applicationFunctions()
{
    static QHash<QString, FunctionInfo> table;
    return table;
}

} // namespace

// The result points into a table. A later registerFunction() can move the application's entries,
// so use or copy the result before registering more.
const FunctionInfo *findFunction(const QString &name)
{
    const QString key = name.toLower();
    // Built-ins win: an application function registered as "len" would be stored but not found.
    if (const auto it = builtins().constFind(key); it != builtins().cend())
        return &it.value();
    if (const auto it = applicationFunctions().constFind(key); it != applicationFunctions().cend())
        return &it.value();
    return nullptr;
}

// Registering a name again replaces the earlier entry, argument count included, so a name cannot
// offer two forms.
void registerFunction(const QString &name, int argumentCount, FunctionBody body)
{
    // the application's functions may read state that changes: never folded
    applicationFunctions().insert(name.toLower(), FunctionInfo{std::move(body), arity(argumentCount), false});
}

} // namespace rt::expr
