#include "parties/browse_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "basewindows/colours.h"
#include "runtime/datagrid/mask_validator.h"
#include "runtime/window/legacy_color.h"

namespace {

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
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, rt::legacyColor(colours::kCompanyRed));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QLineEdit *searchBox(QWidget *parent, const QString &name, QObject *keyFilter)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(QFont(QStringLiteral("Arial"), 10));
    box->setValidator(new rt::MaskValidator(rt::Mask(QString(kSearchLength, QLatin1Char('x')), rt::ValueType::String),
                                            0, rt::MaskValidator::LetterCase::Any, box));
    box->installEventFilter(keyFilter);
    return box;
}
