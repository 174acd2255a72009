#include "shell/fn_limpia_ruc.h"

namespace {

bool isPlainDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (isPlainDigit(c))
            digits.append(c);
    }
    return digits;
}

} // namespace

rt::Value fn_limpia_ruc(const rt::Value &data)
{
    if (data.isNull())
        return rt::Value::null(rt::ValueType::String);
    const QString text = data.toString();
    const qsizetype dash = text.lastIndexOf(QLatin1Char('-'));
    if (dash < 0)
        return rt::Value(digitsOf(text));
    // the dash and the one character after it, whatever it is (a whole character, even one
    // written as two UTF-16 units); anything further is dropped
    qsizetype checkLength = 2;
    if (dash + 1 < text.size() && text.at(dash + 1).isHighSurrogate())
        checkLength = 3;
    return rt::Value(digitsOf(text.left(dash)) + text.mid(dash, checkLength));
}
