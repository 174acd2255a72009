#include "runtime/desktop/desktop_look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

namespace rt {

namespace {

constexpr int kMarkSize = 13;
constexpr int kCaptionGap = 3;

class DesktopStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return kMarkSize;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return kCaptionGap;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

void installFaceStandIns()
{
    // Narrow humanist faces first (closest to the widths the sizes were made for), then the
    // metric-compatible ones a Debian desktop usually carries.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
}

} // namespace

void installDesktopLook()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    installFaceStandIns();
    // the same base style on every machine, so a window looks and measures alike everywhere
    QApplication::setStyle(new DesktopStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

} // namespace rt
