#include "runtime/sql/connectparams.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace rt {

namespace {

using Items = QList<std::pair<QString, QString>>;

// The value enclosed up to `close`, read from `i` (just past the opening character), where a
// doubled `close` stands for one; `i` ends past the closing character. None when never closed.
std::optional<QString> readEnclosed(const QString &text, qsizetype &i, QChar close)
{
    QString value;
    while (i < text.size()) {
        if (text.at(i) == close) {
            if (i + 1 < text.size() && text.at(i + 1) == close) {
                value += close;
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        value += text.at(i++);
    }
    return std::nullopt;
}

bool is(const QString &key, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// How one of the two item lists is written: what separates the key=value items, what encloses a
// value that may hold the separator (a doubled closing character standing for one), and what
// the reader forgives.
struct ItemSyntax
{
    QChar separator;
    QChar open;
    QChar close;
    // Blanks dropped around a plain value and before an enclosed one.
    bool trimValues;
    // A separator before the item's '=' is an error rather than part of its key.
    bool separatorBeforeEqualsIsError;
    const char *missingEquals;
    const char *unclosed;   // %1: the key
    // Anything but blanks between the closing character and the separator; null: not checked.
    const char *textAfterClose;
};

// dbparm: comma-separated items; a value in single quotes may hold commas.
const ItemSyntax kDbparmSyntax{QLatin1Char(','), QLatin1Char('\''), QLatin1Char('\''), true, false,
                               "falta '=' tras un elemento", "comilla sin cerrar en %1", nullptr};
// ODBC connect string: attributes separated by ';'; a value in braces may hold any character.
const ItemSyntax kOdbcSyntax{QLatin1Char(';'), QLatin1Char('{'), QLatin1Char('}'), false, true,
                             "falta '=' en un atributo de ConnectString", "llave sin cerrar en %1",
                             "texto tras la llave de cierre en %1"};

void skipSpaces(const QString &text, qsizetype &i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
}

std::variant<Items, QString> parseItems(const QString &text, const ItemSyntax &syntax)
{
    Items items;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace() || text.at(i) == syntax.separator) {
            ++i;
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype separator = text.indexOf(syntax.separator, i);
        if (equals < 0 || (syntax.separatorBeforeEqualsIsError && separator >= 0 && separator < equals))
            return QString::fromUtf8(syntax.missingEquals);
        const QString key = text.mid(i, equals - i).trimmed();
        i = equals + 1;
        if (syntax.trimValues)
            skipSpaces(text, i);
        QString value;
        if (i < text.size() && text.at(i) == syntax.open) {
            const std::optional<QString> enclosed = readEnclosed(text, ++i, syntax.close);
            if (!enclosed)
                return QString::fromUtf8(syntax.unclosed).arg(key);
            value = *enclosed;
            if (syntax.textAfterClose) {
                skipSpaces(text, i);
                if (i < text.size() && text.at(i) != syntax.separator)
                    return QString::fromUtf8(syntax.textAfterClose).arg(key);
            }
        } else {
            const qsizetype next = text.indexOf(syntax.separator, i);
            const qsizetype end = next < 0 ? text.size() : next;
            value = text.mid(i, end - i);
            if (syntax.trimValues)
                value = value.trimmed();
            i = end;
        }
        items.append({key, value});
    }
    return items;
}

std::optional<int> parsePort(const QString &text, bool *ok)
{
    *ok = true;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const int port = text.trimmed().toInt(ok);
    *ok = *ok && port > 0 && port < 65536;
    return *ok ? std::optional<int>(port) : std::nullopt;
}

struct HostPort
{
    QString host;
    std::optional<int> port;
};

// "host", "host:port", "[v6 address]:port"; nullopt when the port is not a port.
std::optional<HostPort> splitHostPort(const QString &text)
{
    QString host = text;
    QString port;
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close > 0) {
            port = host.mid(close + 1).startsWith(QLatin1Char(':')) ? host.mid(close + 2) : QString();
            host = host.mid(1, close - 1);
        }
    } else if (host.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    bool ok = false;
    const std::optional<int> number = parsePort(port, &ok);
    if (!ok)
        return std::nullopt;
    return HostPort{host, number};
}

// Commlinks=tcpip(HOST=h:p,p): the host and port of the back-office server. The port after the
// comma stands for the same port written twice; PORT=p inside the parentheses is honoured too.
std::variant<HostPort, QString> parseCommlinks(const QString &value)
{
    const qsizetype open = value.indexOf(QLatin1Char('('));
    const qsizetype close = value.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return HostPort{};
    HostPort result;
    const QString inside = value.mid(open + 1, close - open - 1);
    for (const QString &param : inside.split(QLatin1Char(';'))) {
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = param.left(equals).trimmed();
        const QStringList parts = param.mid(equals + 1).split(QLatin1Char(','));
        if (is(key, {"HOST"})) {
            const std::optional<HostPort> first = splitHostPort(parts.first().trimmed());
            if (!first)
                return QStringLiteral("puerto no válido en Commlinks");
            result.host = first->host;
            result.port = first->port;
            for (qsizetype n = 1; n < parts.size() && !result.port; ++n) {
                bool ok = false;
                result.port = parsePort(parts.at(n), &ok);
                if (!ok)
                    return QStringLiteral("puerto no válido en Commlinks");
            }
        } else if (is(key, {"PORT"})) {
            bool ok = false;
            const std::optional<int> port = parsePort(parts.first(), &ok);
            if (!ok)
                return QStringLiteral("puerto no válido en Commlinks");
            if (port)
                result.port = port;
        }
    }
    return result;
}

// The names of the items a connection needs that are empty, as the login names them.
QStringList missingOf(const QString &driver, const QString &server, const QString &database, const QString &user)
{
    QStringList missing;
    if (driver.isEmpty())
        missing << QStringLiteral("controlador");
    if (server.isEmpty())
        missing << QStringLiteral("servidor");
    if (database.isEmpty())
        missing << QStringLiteral("base de datos");
    if (user.isEmpty())
        missing << QStringLiteral("usuario");
    return missing;
}

} // namespace

QString odbcQuote(const QString &value)
{
    const bool needsBraces = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')
            || c == QLatin1Char('=') || c.isSpace();
    });
    if (!needsBraces)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + doubled + QLatin1Char('}');
}

QString dbparmQuote(const QString &value)
{
    QString doubled = value;
    return doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString dbparmOdbcValue(const QString &value)
{
    return dbparmQuote(odbcQuote(value));
}

QStringList OdbcParams::missingItems() const
{
    if (!dsn.isEmpty())
        return {}; // the data source supplies the rest
    return missingOf(driver, server, database, user);
}

QString OdbcParams::driverConnectString() const
{
    QStringList parts;
    if (!dsn.isEmpty())
        parts << QStringLiteral("DSN=") + odbcQuote(dsn);
    if (!driver.isEmpty())
        parts << QStringLiteral("Driver=") + odbcQuote(driver);
    if (!server.isEmpty())
        parts << QStringLiteral("Server=") + odbcQuote(server);
    if (port)
        parts << QStringLiteral("Port=") + QString::number(*port);
    if (!database.isEmpty())
        parts << QStringLiteral("Database=") + odbcQuote(database);
    for (const auto &[key, value] : otherAttributes)
        parts << key + QLatin1Char('=') + odbcQuote(value);
    // Statement-level rollback is the transaction's own (the driver's savepoints off), values
    // are bound on the server, and booleans read as booleans rather than '1'/'0' text.
    parts << QStringLiteral("Protocol=7.4-0") << QStringLiteral("UseServerSidePrepare=1")
          << QStringLiteral("BoolsAsChar=0");
    return parts.join(QLatin1Char(';'));
}

QStringList NativeParams::missingItems() const
{
    return missingOf(driverClass, host, database, user);
}

std::variant<OdbcParams, QString> parseOdbcDbparm(const QString &dbparm)
{
    const auto items = parseItems(dbparm, kDbparmSyntax);
    if (const QString *error = std::get_if<QString>(&items))
        return *error;
    QString connectString;
    for (const auto &[key, value] : std::get<Items>(items)) {
        if (is(key, {"ConnectString"}))
            connectString = value;
    }
    const auto attributes = parseItems(connectString, kOdbcSyntax);
    if (const QString *error = std::get_if<QString>(&attributes))
        return *error;

    OdbcParams params;
    std::optional<int> serverPort;
    std::optional<int> portAttribute;
    std::optional<HostPort> commlinks;
    for (const auto &[key, value] : std::get<Items>(attributes)) {
        if (is(key, {"DSN"})) {
            params.dsn = value;
        } else if (is(key, {"Driver"})) {
            params.driver = value;
        } else if (is(key, {"ServerName", "Server", "Host"})) {
            const std::optional<HostPort> server = splitHostPort(value);
            if (!server)
                return QStringLiteral("puerto no válido en %1").arg(key);
            params.server = server->host;
            serverPort = server->port;
        } else if (is(key, {"Port"})) {
            bool ok = false;
            portAttribute = parsePort(value, &ok);
            if (!ok)
                return QStringLiteral("puerto no válido en Port");
        } else if (is(key, {"Database", "DatabaseName"})) {
            params.database = value;
        } else if (is(key, {"UID", "User", "UserName"})) {
            params.user = value;
        } else if (is(key, {"PWD", "Password"})) {
            params.password = value;
        } else if (is(key, {"Commlinks", "Links"})) {
            const auto parsed = parseCommlinks(value);
            if (const QString *error = std::get_if<QString>(&parsed))
                return *error;
            commlinks = std::get<HostPort>(parsed);
        } else if (is(key, {"Protocol", "UseServerSidePrepare", "BoolsAsChar"})) {
            continue; // set by driverConnectString(): the transaction relies on them
        } else if (!key.contains(QLatin1Char('{')) && !key.contains(QLatin1Char('}'))) {
            params.otherAttributes.append({key, value});
        }
    }
    // The communication link names the machine; ServerName then only names the engine on it.
    if (commlinks && !commlinks->host.isEmpty())
        params.server = commlinks->host;
    params.port = commlinks && commlinks->port ? commlinks->port : serverPort ? serverPort : portAttribute;
    return params;
}

std::variant<NativeParams, QString> parseJdbcDbparm(const QString &dbparm, const QString &logid,
                                                    const QString &logpass)
{
    const auto items = parseItems(dbparm, kDbparmSyntax);
    if (const QString *error = std::get_if<QString>(&items))
        return *error;
    NativeParams params;
    params.user = logid;
    params.password = logpass;
    QString url;
    for (const auto &[key, value] : std::get<Items>(items)) {
        if (is(key, {"Driver"}))
            params.driverClass = value.trimmed();
        else if (is(key, {"URL"}))
            url = value.trimmed();
    }
    if (url.isEmpty())
        return params;

    const QString prefix = QStringLiteral("jdbc:postgresql:");
    if (!url.startsWith(prefix, Qt::CaseInsensitive))
        return QStringLiteral("la URL no es de PostgreSQL (jdbc:postgresql:)");
    QString rest = url.mid(prefix.size());
    rest = rest.left(rest.indexOf(QLatin1Char('?'))); // connection properties are not used
    if (!rest.startsWith(QLatin1String("//"))) {
        params.host = QStringLiteral("localhost");
        params.database = QUrl::fromPercentEncoding(rest.toUtf8());
        return params;
    }
    rest = rest.mid(2);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    params.database = slash < 0 ? QString() : QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    // Several hosts may be listed for fail-over; the first one is used.
    const std::optional<HostPort> server = splitHostPort(authority.section(QLatin1Char(','), 0, 0).trimmed());
    if (!server)
        return QStringLiteral("puerto no válido en la URL JDBC");
    params.host = server->host;
    if (server->port)
        params.port = *server->port;
    return params;
}

} // namespace rt
