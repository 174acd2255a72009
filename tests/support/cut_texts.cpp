#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "runtime/datagrid/compiled_layout.h"
#include "runtime/datagrid/datagrid.h"
#include "runtime/datagrid/layout_painter.h"
#include "runtime/datastore/datastore.h"

namespace intl::test {

namespace {

QString plainCaption(QString text)
{
    // a mnemonic's ampersand takes no room; a doubled one shows as one
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int advance(const QWidget *w, const QString &text)
{
    return w->fontMetrics().horizontalAdvance(text);
}

// How many pixels the text lacks to be seen whole; zero or less when it fits.
int buttonShortfall(const QAbstractButton *button)
{
    const QString text = plainCaption(button->text());
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool check = qobject_cast<const QCheckBox *>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        return advance(button, text) - contents.width();
    }
    // a push button's caption is centred; it is cut only when it is wider than the face
    return advance(button, text) - button->contentsRect().width();
}

int labelShortfall(const QLabel *label)
{
    if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().isEmpty())
        return 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    int widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = qMax(widest, advance(label, plainCaption(line)));
    return widest - room;
}

int cursorX(QLineEdit *edit, int position)
{
    edit->setCursorPosition(position);
    // the edit settles its scroll when it paints
    edit->grab();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

int editShortfall(const QLineEdit *constEdit)
{
    // free text longer than its box scrolls as it should; a masked value (a date, a code) is
    // meant to be seen whole
    if (constEdit->displayText().isEmpty() || constEdit->inputMask().isEmpty())
        return 0;
    // only the caret's place is public: the text is whole when the caret moves from its first
    // character to past its last by the text's full width, without the edit scrolling
    auto *edit = const_cast<QLineEdit *>(constEdit);
    const int kept = edit->cursorPosition();
    const int start = cursorX(edit, 0);
    const int end = cursorX(edit, int(edit->displayText().size()));
    const int startAgain = cursorX(edit, 0);
    edit->setCursorPosition(kept);
    const int width = advance(edit, edit->displayText());
    return start != startAgain ? width : width - (end - start);
}

} // namespace

QStringList cutTexts(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        int lacking = 0;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            text = button->text();
            lacking = buttonShortfall(button);
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            text = label->text();
            lacking = labelShortfall(label);
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            text = edit->displayText();
            lacking = editShortfall(edit);
        }
        if (lacking > 0)
            cut << QStringLiteral("%1: %2 (%3 px short)").arg(w->objectName(), text).arg(lacking);
    }
    return cut;
}

QStringList cutLayoutTexts(const rt::DataGrid *grid)
{
    QStringList cut;
    const rt::DataStore &store = grid->store();
    const rt::CompiledLayout layout = rt::CompiledLayout::compile(store.declaration());
    for (const rt::LaidOutBand &band : layout.bands()) {
        for (const rt::LaidOutObject &object : band.objects) {
            if (object.kind != rt::ObjectKind::Text || object.wordWrap || object.visible.isDynamic()
                || !rt::isShownValue(object.visible.fixed))
                continue;
            const QString text = store.declaration().objects[object.index].prop(QStringLiteral("text"));
            const int room = rt::LayoutPainter::textRoom(object, object.rect).width();
            const int lacking = QFontMetrics(object.font).horizontalAdvance(text) - room;
            if (lacking > 0)
                cut << QStringLiteral("%1: %2 (%3 px short)").arg(object.name, text).arg(lacking);
        }
    }
    return cut;
}

} // namespace intl::test
