#include "runtime/window/masked_edit.h"

#include "runtime/window/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace rt {

namespace {

constexpr QChar kSlot = QLatin1Char('9');
constexpr QChar kBlank = QLatin1Char(' ');

QString blankPositions(const QString &positions)
{
    QString out = positions;
    for (QChar &c : out) {
        if (c == kSlot)
            c = kBlank;
    }
    return out;
}

} // namespace

MaskedEdit::MaskedEdit(QWidget *parent) : QLineEdit(parent) {}

void MaskedEdit::setMask(std::optional<Mask> mask, int limit, MaskValidator::LetterCase letterCase)
{
    m_mask = std::move(mask);
    delete m_validator;
    m_validator = new MaskValidator(m_mask, limit, letterCase, this);
    m_validator->hold(text());
    setValidator(m_validator);
    // the box holds no more characters than its mask (or limit) has; a number wider than its
    // mask still shows whole, the validator keeps it from growing. The limit counts characters
    // (the validator's work): the box leaves room for each to take two UTF-16 units.
    qsizetype most = m_mask && m_mask->kind() != Mask::Kind::Number ? m_mask->maxLength().value_or(0) : 0;
    if (limit > 0)
        most = most > 0 ? std::min<qsizetype>(most, limit) : 2 * qsizetype(limit);
    if (most > 0)
        setMaxLength(int(most));
}

void MaskedEdit::load(const QString &text)
{
    if (m_validator)
        m_validator->hold(text);
    m_digitRefused = false;
    setText(text);
}

std::optional<Value> MaskedEdit::value(ValueType type) const
{
    if (m_mask)
        return m_mask->parse(text());
    return parseFormatted(text(), QString(), type);
}

void MaskedEdit::putTyped(const QString &typed, int cursor)
{
    setText(typed);
    setCursorPosition(cursor);
    emit textEdited(text());
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_validator || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_mask && !m_mask->positions().isEmpty() && typeInPositions(event))
        return;
    // a character the mask (or the length) refuses is refused aloud, the text left as it was
    m_validator->takeRefusal();
    const QString before = text();
    const bool typesCharacter = !event->text().isEmpty() && event->text().front().isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool overSelection = hasSelectedText();
    QLineEdit::keyPressEvent(event);
    const bool refused = m_validator->takeRefusal()
        || (typesCharacter && !hasSelectedText() && text() == before && before.size() >= maxLength());
    if (refused) {
        beep();
        if (typesCharacter && event->text().front().isDigit() && m_mask && m_mask->kind() == Mask::Kind::Number)
            m_digitRefused = true;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut)
               || (overSelection && (typesCharacter || event->matches(QKeySequence::Paste)))) {
        m_digitRefused = false;   // the user corrected the text: it is what they mean now
    }
}

bool MaskedEdit::typeInPositions(QKeyEvent *event)
{
    const QString positions = m_mask->positions();
    const int n = int(positions.size());
    const auto isSlot = [&](int i) { return positions[i] == kSlot; };
    QString t = text();
    if (t.size() != n) {
        // a text loaded in another shape: as the mask writes its value, else empty positions
        const std::optional<Value> v = m_mask->parse(t);
        t = v && !v->isNull() ? m_mask->format(*v) : blankPositions(positions);
        if (t.size() != n)
            t = blankPositions(positions);
    }
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int to = hasSelectedText() ? from + int(selectedText().size()) : from;
    const auto blank = [&](int a, int b) {
        for (int i = a; i < b && i < n; ++i)
            if (isSlot(i))
                t[i] = kBlank;
    };

    if (event->key() == Qt::Key_Backspace) {
        if (from != to) {
            blank(from, to);
            putTyped(t, from);
            return true;
        }
        int p = from - 1;
        while (p >= 0 && !isSlot(p))
            --p;
        if (p >= 0) {
            t[p] = kBlank;
            putTyped(t, p);
        }
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (from != to) {
            blank(from, to);
        } else {
            int p = from;
            while (p < n && !isSlot(p))
                ++p;
            if (p < n)
                t[p] = kBlank;
        }
        putTyped(t, from);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        // a whole date pasted shows as the mask writes it; anything else is refused
        const std::optional<Value> v = m_mask->parse(QGuiApplication::clipboard()->text().trimmed());
        if (v && !v->isNull())
            putTyped(m_mask->format(*v), n);
        else
            beep();
        return true;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;   // moving, selecting, shortcuts: as any text box
    const QChar c = typed[0];
    if (c.isDigit() && c.unicode() < 128) {
        blank(from, to);
        int p = from;
        while (p < n && !isSlot(p))
            ++p;
        if (p >= n) {
            beep(); // every position is behind the cursor
            return true;
        }
        t[p] = c;
        ++p;
        while (p < n && !isSlot(p))
            ++p;
        putTyped(t, p);
        return true;
    }
    if (!c.isPrint())
        return false;
    const int separator = int(positions.indexOf(c, from));
    if (c != kSlot && separator >= 0 && !(from > 0 && positions[from - 1] == c)) {
        // a separator closes the field before it: "1/" is "01/"
        int start = separator;
        while (start > 0 && isSlot(start - 1))
            --start;
        const int width = separator - start;
        const QString digits = t.mid(start, width).remove(kBlank);
        if (!digits.isEmpty() && digits.size() < width)
            t.replace(start, width, digits.rightJustified(width, QLatin1Char('0')));
        putTyped(t, separator + 1);
        return true;
    }
    if (!(from > 0 && positions[from - 1] == c))
        beep(); // any other character has no place in a date
    return true;
}

} // namespace rt
