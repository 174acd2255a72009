/*
 * Turns a list of tokens into a tree of expression nodes by recursive descent. Each level of
 * precedence parses its operands with the next tighter one, from `or` through `and`, `not`,
 * comparison, sums, products and signs down to single values, and parentheses start again at `or`.
 * The levels share the current token position and a depth counter that tells whether a comma
 * separates arguments or may be a decimal comma. Operators and pure functions whose parts are all
 * literals are replaced by their value on the way up. A syntax error is thrown from any depth and
 * caught in parse().
 */
#include "runtime/expr/parser.h"

#include "runtime/value/decimal.h"
#include "runtime/expr/aggregate_node.h"
#include "runtime/expr/functions.h"
#include "runtime/expr/nodes.h"
#include "runtime/expr/row_context.h"

#include <algorithm>
#include <limits>

namespace rt::expr {

namespace {

// What constant parts are evaluated against: they read no row.
class NoRows final : public RowContext
{
public:
    std::optional<int> columnIndex(const QString &) const override { return std::nullopt; }
    int columnCount() const override { return 0; }
    Value column(int, int) const override { return Value(); }
    int rowCount() const override { return 0; }
};

// Must be called before the parts are moved into their new node: it dereferences the pointers,
// which are null after the move.
bool allConstant(std::initializer_list<const Node *> parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const Node *n) { return constantValue(*n) != nullptr; });
}

// True for an empty list, so a pure function without arguments counts as constant.
bool allConstant(const std::vector<NodePtr> &parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const NodePtr &n) { return constantValue(*n) != nullptr; });
}

// A node whose parts are all constants becomes the literal of its value.
NodePtr folded(NodePtr node, bool constantParts)
{
    // Since the result is itself a literal, folding climbs the tree: in 1 + 2 * 3 the product
    // becomes 6, and then the sum becomes 7.
    if (!constantParts)
        return node;
    static const NoRows noRows;
    return std::make_unique<LiteralNode>(node->evaluate(noRows, 0));
}

template <typename T, typename... Args>
NodePtr make(Args &&...args)
{
    return std::make_unique<T>(std::forward<Args>(args)...);
}

std::optional<ComparisonOp> comparisonOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Equal: return ComparisonOp::Equal;
    case TokenKind::NotEqual: return ComparisonOp::NotEqual;
    case TokenKind::Less: return ComparisonOp::Less;
    case TokenKind::Greater: return ComparisonOp::Greater;
    case TokenKind::LessEqual: return ComparisonOp::LessEqual;
    case TokenKind::GreaterEqual: return ComparisonOp::GreaterEqual;
    default: return std::nullopt;
    }
}

// Words that can't stand where a value is expected, and so can't name a column. `for` is among
// them because it ends the operand of an aggregate; `all`, `page` and `group` are not, as they
// matter only after `for`.
bool isReservedWord(const Token &t)
{
    for (const char *word : {"and", "or", "not", "like", "in", "for"}) {
        if (t.isWord(QLatin1StringView(word)))
            return true;
    }
    return false;
}

// The minus sign is a token of its own, so only the upper limit needs a test. 12 becomes an
// integer; 3000000000 and 1.50 become decimals.
Value numberValue(const QString &digits)
{
    bool ok = false;
    const qlonglong whole = digits.toLongLong(&ok);
    if (ok && whole <= std::numeric_limits<std::int32_t>::max())
        return Value(std::int32_t(whole));
    Decimal d;
    // A number written as .5 is given its leading zero and read as 0.5.
    decimalFromPlainString(digits.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + digits : digits, d);
    return Value(d);
}

std::optional<AggregateNode::Kind> aggregateKind(const QString &lowerName)
{
    if (lowerName == QLatin1String("sum")) return AggregateNode::Kind::Sum;
    if (lowerName == QLatin1String("count")) return AggregateNode::Kind::Count;
    if (lowerName == QLatin1String("avg")) return AggregateNode::Kind::Average;
    if (lowerName == QLatin1String("max")) return AggregateNode::Kind::Maximum;
    if (lowerName == QLatin1String("min")) return AggregateNode::Kind::Minimum;
    if (lowerName == QLatin1String("cumulativesum")) return AggregateNode::Kind::CumulativeSum;
    return std::nullopt;
}

std::optional<RowInfoNode::What> rowInfoOf(const QString &lowerName)
{
    if (lowerName == QLatin1String("getrow")) return RowInfoNode::What::ThisRow;
    if (lowerName == QLatin1String("currentrow")) return RowInfoNode::What::CurrentRow;
    if (lowerName == QLatin1String("rowcount")) return RowInfoNode::What::RowCount;
    return std::nullopt;
}

} // namespace

// Returns null and sets the error text on a syntax error; on success the error is left untouched.
// Neither the token position nor the list depth is reset here, so a Parser object serves one
// parse.
NodePtr Parser::parse(QString &error)
{
    try {
        if (peek().kind == TokenKind::End)
            fail(QStringLiteral("Expresión vacía"), peek());
        NodePtr root = parseOr();
        // The grammar stops at the first token it can't use, so without this test `1 2` would be
        // accepted as 1.
        if (peek().kind != TokenKind::End)
            fail(QStringLiteral("Sobra texto"), peek());
        return root;
    } catch (const Failure &failure) {
        error = failure.message;
        return nullptr;
    }
}

NodePtr Parser::parseOr()
{
    NodePtr left = parseAnd();
    while (peek().isWord(QLatin1StringView("or"))) {
        take();
        NodePtr right = parseAnd();
        // Taken before the moves below empty both pointers. Both sides must be literals: `true or
        // x` keeps its node although the left side already decides it.
        const bool constant = allConstant({left.get(), right.get()});
        left = folded(make<LogicalNode>(LogicalNode::Op::Or, std::move(left), std::move(right)), constant);
    }
    return left;
}

// Lies below parseOr, so `a or b and c` is read as `a or (b and c)`.
NodePtr Parser::parseAnd()
{
    NodePtr left = parseNot();
    while (peek().isWord(QLatin1StringView("and"))) {
        take();
        NodePtr right = parseNot();
        const bool constant = allConstant({left.get(), right.get()});
        left = folded(make<LogicalNode>(LogicalNode::Op::And, std::move(left), std::move(right)), constant);
    }
    return left;
}

NodePtr Parser::parseNot()
{
    if (peek().isWord(QLatin1StringView("not"))) {
        take();
        // Calls itself so that `not not a` works. The operand reaches down to comparisons, so `not
        // a = 1` negates the whole comparison.
        NodePtr operand = parseNot();
        const bool constant = allConstant({operand.get()});
        return folded(make<NotNode>(std::move(operand)), constant);
    }
    return parseComparison();
}

NodePtr Parser::parseComparison()
{
    NodePtr left = parseAdditive();
    // An `if` and not a loop, so comparisons don't chain: in `a < b < c` the second `<` is left
    // over and becomes an error.
    if (const std::optional<ComparisonOp> op = comparisonOf(peek().kind)) {
        take();
        NodePtr right = parseAdditive();
        const bool constant = allConstant({left.get(), right.get()});
        return folded(make<ComparisonNode>(*op, std::move(left), std::move(right)), constant);
    }
    bool negated = false;
    // Looks two tokens ahead, so that `not` is consumed only when it belongs to `like` or `in`.
    if (peek().isWord(QLatin1StringView("not"))
        && (peek(1).isWord(QLatin1StringView("like")) || peek(1).isWord(QLatin1StringView("in")))) {
        take();
        negated = true;
    }
    if (peek().isWord(QLatin1StringView("like"))) {
        take();
        // The pattern is a whole sum, so in `x like 'A' + '%'` the parts are folded first and
        // LikeNode receives the single literal 'A%'.
        NodePtr pattern = parseAdditive();
        const bool constant = allConstant({left.get(), pattern.get()});
        return folded(make<LikeNode>(std::move(left), std::move(pattern), negated), constant);
    }
    if (peek().isWord(QLatin1StringView("in"))) {
        take();
        return parseInList(std::move(left), negated);
    }
    return left;
}

NodePtr Parser::parseInList(NodePtr subject, bool negated)
{
    expect(TokenKind::LeftParen, QStringLiteral("Se esperaba '(' tras 'in'"));
    // parseArguments also consumes the closing parenthesis, and it makes commas separators: `in
    // (1,2)` holds two numbers, not 1.2.
    std::vector<NodePtr> list = parseArguments();
    if (list.empty())
        fail(QStringLiteral("La lista de 'in' está vacía"), peek());
    const bool constant = constantValue(*subject) && allConstant(list);
    return folded(make<InNode>(std::move(subject), std::move(list), negated), constant);
}

NodePtr Parser::parseAdditive()
{
    NodePtr left = parseMultiplicative();
    // The loop groups from the left, so 10 - 4 - 3 is 3. This also limits folding: `1 + 2 + a`
    // becomes `3 + a`, but `a + 1 + 2` keeps both sums.
    while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
        const ArithmeticOp op = take().kind == TokenKind::Plus ? ArithmeticOp::Add : ArithmeticOp::Subtract;
        NodePtr right = parseMultiplicative();
        const bool constant = allConstant({left.get(), right.get()});
        left = folded(make<ArithmeticNode>(op, std::move(left), std::move(right)), constant);
    }
    return left;
}

NodePtr Parser::parseMultiplicative()
{
    NodePtr left = parseUnary();
    // Products and quotients have the same rank and also group from the left: 8 / 4 * 2 is 4.
    while (peek().kind == TokenKind::Star || peek().kind == TokenKind::Slash) {
        const ArithmeticOp op = take().kind == TokenKind::Star ? ArithmeticOp::Multiply : ArithmeticOp::Divide;
        NodePtr right = parseUnary();
        const bool constant = allConstant({left.get(), right.get()});
        left = folded(make<ArithmeticNode>(op, std::move(left), std::move(right)), constant);
    }
    return left;
}

NodePtr Parser::parseUnary()
{
    if (peek().kind == TokenKind::Minus) {
        take();
        // A sign binds tighter than `*`, and the recursion accepts repeated signs.
        NodePtr operand = parseUnary();
        const bool constant = allConstant({operand.get()});
        return folded(make<NegateNode>(std::move(operand)), constant);
    }
    // A leading plus adds no node and doesn't check that its operand is a number.
    if (peek().kind == TokenKind::Plus) {
        take();
        return parseUnary();
    }
    return parsePrimary();
}

NodePtr Parser::parsePrimary()
{
    const Token &t = peek();
    switch (t.kind) {
    case TokenKind::Number:
        return parseNumber();
    case TokenKind::Text:
        return make<LiteralNode>(Value(take().text));
    case TokenKind::ColumnNumber:
        return columnByNumber(take());
    case TokenKind::Identifier:
        return parseName();
    // Parentheses leave no node behind, so `(3)` is still a literal and can be folded further. The
    // list depth isn't changed: inside arguments, a comma within inner parentheses isn't a decimal
    // comma either.
    case TokenKind::LeftParen: {
        take();
        NodePtr inner = parseOr();
        expect(TokenKind::RightParen, QStringLiteral("Se esperaba ')'"));
        return inner;
    }
    case TokenKind::End:
        fail(QStringLiteral("La expresión está incompleta"), t);
    default:
        fail(QStringLiteral("Se esperaba un valor"), t);
    }
}

// Outside lists `12,5` yields the digits 12.5. The three tokens must touch, so `12, 5` isn't
// joined, and neither part may already contain a point.
NodePtr Parser::parseNumber()
{
    const Token number = take();
    QString digits = number.text;
    // Outside argument lists, "12,5" is a number with the regional decimal comma: the filter by
    // a clicked value writes the value's default text, which uses it.
    if (m_listDepth == 0 && !digits.contains(QLatin1Char('.')) && peek().kind == TokenKind::Comma
        && peek().start == number.end && peek(1).kind == TokenKind::Number && peek(1).start == peek().end
        && !peek(1).text.contains(QLatin1Char('.'))) {
        // The first take drops the comma, the second supplies the decimals.
        take();
        digits += QLatin1Char('.') + take().text;
    }
    return make<LiteralNode>(numberValue(digits));
}

NodePtr Parser::parseName()
{
    const Token name = take();
    // Checked before the parenthesis, so `and(...)` is reported as a misplaced word and not as an
    // unknown function.
    if (isReservedWord(name))
        fail(QStringLiteral("Se esperaba un valor y se encontró '%1'").arg(name.text), name);
    if (peek().kind == TokenKind::LeftParen) {
        take();
        return parseCall(name);
    }
    // These words are taken before columns are looked up, so a column called `true` can't be
    // reached by its name.
    if (name.isWord(QLatin1StringView("true")) || name.isWord(QLatin1StringView("false")))
        return make<LiteralNode>(Value(name.isWord(QLatin1StringView("true"))));
    return columnByName(name);
}

// Expects the opening parenthesis to be consumed already. The special forms are tested before
// findFunction, so a registered function with one of their names would not be reached.
NodePtr Parser::parseCall(const Token &name)
{
    const QString lower = name.text.toLower();
    // Must branch off before the arguments are read, because parseArguments would reject the `for`
    // clause.
    if (aggregateKind(lower))
        return parseAggregateOrPair(name);

    std::vector<NodePtr> arguments = parseArguments();
    const auto count = int(arguments.size());
    const auto requireCount = [&](int wanted) {
        if (count != wanted)
            fail(QStringLiteral("Número de argumentos incorrecto para '%1'").arg(name.text), name);
    };

    if (lower == QLatin1String("if")) {
        requireCount(3);
        const bool constant = allConstant(arguments);
        // Folded only when all three parts are literals; a literal condition alone doesn't discard
        // the other branch.
        return folded(make<IfNode>(std::move(arguments[0]), std::move(arguments[1]), std::move(arguments[2])),
                      constant);
    }
    if (lower == QLatin1String("describe")) {
        requireCount(1);
        return make<DescribeNode>(std::move(arguments[0]));
    }
    if (lower == QLatin1String("lookupdisplay")) {
        requireCount(1);
        // The column itself is needed, not its value, so its reference is copied and the argument
        // node is dropped. An expression such as `a + 1` is refused.
        const auto *column = dynamic_cast<const ColumnNode *>(arguments[0].get());
        if (!column)
            fail(QStringLiteral("'%1' espera una columna").arg(name.text), name);
        return make<LookupDisplayNode>(column->ref());
    }
    // Not folded although there are no arguments: the answer depends on the rows, and NoRows would
    // freeze it at parse time. The same goes for today(), which must follow the clock.
    if (const std::optional<RowInfoNode::What> what = rowInfoOf(lower)) {
        requireCount(0);
        return make<RowInfoNode>(*what);
    }
    if (lower == QLatin1String("today")) {
        requireCount(0);
        return make<TodayNode>();
    }
    const FunctionInfo *function = findFunction(lower);
    if (!function)
        fail(QStringLiteral("Función desconocida '%1'").arg(name.text), name);
    if (!function->accepts(count))
        fail(QStringLiteral("Número de argumentos incorrecto para '%1'").arg(name.text), name);
    // A function not marked pure is kept as a call even with literal arguments, so that it runs at
    // each evaluation.
    const bool constant = function->pure && allConstant(arguments);
    return folded(make<CallNode>(lower, function->body, std::move(arguments)), constant);
}

// sum(x for all), count(x for page), max(x for group 1)...; max(a, b) and min(a, b) with two
// arguments are the plain functions.
NodePtr Parser::parseAggregateOrPair(const Token &name)
{
    // The name must already be known to be an aggregate, as parseCall has checked; the optional is
    // read without a test.
    const AggregateNode::Kind kind = *aggregateKind(name.text.toLower());
    // Makes the comma in `max(1,5)` separate two arguments instead of forming 1.5.
    ++m_listDepth;
    NodePtr operand = parseOr();
    --m_listDepth;

    // The defaults make `sum(x)` the same as `sum(x for all)`, and `for group` without a number
    // the same as `for group 1`.
    AggregateScope scope = AggregateScope::All;
    int level = 1;
    if (peek().isWord(QLatin1StringView("for"))) {
        take();
        const Token word = take();
        if (word.isWord(QLatin1StringView("all"))) {
            scope = AggregateScope::All;
        } else if (word.isWord(QLatin1StringView("page"))) {
            scope = AggregateScope::Page;
        } else if (word.isWord(QLatin1StringView("group"))) {
            scope = AggregateScope::Group;
            if (peek().kind == TokenKind::Number)
                level = take().text.toInt();
        } else {
            fail(QStringLiteral("Se esperaba 'all', 'page' o 'group' tras 'for'"), word);
        }
    } else if (peek().kind == TokenKind::Comma
               && (kind == AggregateNode::Kind::Maximum || kind == AggregateNode::Kind::Minimum)) {
        // Only max and min get here; in `sum(a, b)` the comma meets the check for ')' below and is
        // an error. The pair form takes exactly two arguments and relies on findFunction knowing
        // both names.
        take();
        std::vector<NodePtr> arguments;
        arguments.push_back(std::move(operand));
        ++m_listDepth;
        arguments.push_back(parseOr());
        --m_listDepth;
        expect(TokenKind::RightParen, QStringLiteral("Se esperaba ')'"));
        const QString lower = name.text.toLower();
        const bool constant = allConstant(arguments);
        return folded(make<CallNode>(lower, findFunction(lower)->body, std::move(arguments)), constant);
    }
    expect(TokenKind::RightParen, QStringLiteral("Se esperaba ')'"));
    // Left unfolded even over a literal, since a result such as `count(1 for all)` depends on the
    // rows.
    return make<AggregateNode>(kind, std::move(operand), scope, level);
}

// The arguments after an opening parenthesis, up to and including the closing one.
std::vector<NodePtr> Parser::parseArguments()
{
    std::vector<NodePtr> arguments;
    // A counter and not a flag, because lists nest: in `f(g(1,2),3,4)` the end of the inner list
    // must not bring the decimal comma back for `3,4`.
    ++m_listDepth;
    if (peek().kind != TokenKind::RightParen) {
        arguments.push_back(parseOr());
        while (peek().kind == TokenKind::Comma) {
            take();
            // A value must follow each comma, so `f(1,)` fails, while `f()` gives an empty list.
            arguments.push_back(parseOr());
        }
    }
    --m_listDepth;
    expect(TokenKind::RightParen, QStringLiteral("Se esperaba ')' o ','"));
    return arguments;
}

NodePtr Parser::columnByName(const Token &name)
{
    ColumnRef ref{name.text, std::nullopt};
    // With names at hand, an unknown column is an error at parse time; without them the reference
    // keeps no number and is resolved during evaluation.
    if (m_names) {
        ref.index = m_names->columnIndex(name.text);
        if (!ref.index)
            fail(QStringLiteral("Columna desconocida '%1'").arg(name.text), name);
    }
    return make<ColumnNode>(std::move(ref));
}

NodePtr Parser::columnByNumber(const Token &number)
{
    bool ok = false;
    const int index = number.text.toInt(&ok);
    // Column numbers start at 1. The upper limit can be tested only when the columns are known.
    if (!ok || index < 1 || (m_names && index > m_names->columnCount()))
        fail(QStringLiteral("No existe la columna #%1").arg(number.text), number);
    return make<ColumnNode>(ColumnRef{QLatin1Char('#') + number.text, index});
}

// Looking past the end gives the last token again, so callers need no bounds check. The token list
// must not be empty, and parse() expects it to finish with an End token.
const Token &Parser::peek(int ahead) const
{
    return m_tokens[std::min<qsizetype>(m_position + ahead, m_tokens.size() - 1)];
}

Token Parser::take()
{
    const Token t = peek();
    // The position stops at the last token, so taking it repeatedly does no harm.
    if (m_position < m_tokens.size() - 1)
        ++m_position;
    return t;
}

void Parser::expect(TokenKind kind, const QString &what)
{
    if (peek().kind != kind)
        fail(what, peek());
    take();
}

void Parser::fail(const QString &what, const Token &at) const
{
    // Token offsets count from 0, the message from 1: an error at the first character is reported
    // at position 1. The throw means that callers don't continue after fail().
    throw Failure{QStringLiteral("%1 en la posición %2").arg(what).arg(at.start + 1)};
}

} // namespace rt::expr
