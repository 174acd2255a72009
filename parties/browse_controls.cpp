/*
 * Makes the named and styled controls of the browses; the button and the label are Qt children of
 * the parent passed in, which deletes them with itself.
 */
#include "parties/browse_controls.h"

#include <QLabel>
#include <QPushButton>

#include "runtime/datagrid/search_box.h"
#include "runtime/window/legacy_color.h"

namespace {

constexpr qint64 kLabelBack = 19081182;
constexpr int kSearchLength = 26;

} // namespace

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(QStringLiteral("Tahoma"), 10));
    return button;
}

QLabel *searchLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    label->setFont(font);
    // Without this the label would not paint its Window colour, and the white text would stand on
    // the parent's background.
    label->setAutoFillBackground(true);
    // This is a copy, so the changes below take effect only through setPalette.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, rt::legacyColor(kLabelBack));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

rt::SearchBox *searchBox(QWidget *parent, const QString &name, rt::DataGrid *list)
{
    rt::SearchBox *box = rt::SearchBox::anyText(parent, name, kSearchLength);
    box->setSelectionGrid(list);
    return box;
}
