/*
 * Describes a freeform data object that shows an error as lines of a bold label and its value. A
 * loop lays out six text columns from a local table, and a computed field with the date and time
 * takes the line below them. All positions come from lineY and the constants, so labels and values
 * stay aligned.
 */
#include "startup/d_system_error.h"

#include "runtime/datastore/dataobject.h"

namespace {

constexpr int kLineHeight = 76;
constexpr int kLinePitch = 100;
constexpr int kLabelX = 30;
constexpr int kLabelWidth = 560;
constexpr int kValueX = 600;
constexpr int kValueWidth = 1380;

int lineY(int line)
{
    return 20 + line * kLinePitch;
}

} // namespace

rt::DataObject d_system_error()
{
    rt::DataObjectBuilder b(QStringLiteral("d_system_error"), rt::Presentation::Freeform);
    b.band(QStringLiteral("detail"), lineY(7));
    const struct
    {
        const char *name;
        const char *type;
        const char *label;
    } fields[] = {
        {"errornum", "char(10)", "Error :"},
        {"message", "char(255)", "Mensaje :"},
        {"where", "char(255)", "Ventana/Menu :"},
        {"object", "char(255)", "Objecto :"},
        {"event", "char(255)", "Evento :"},
        {"line", "char(255)", "Linea :"},
    };
    int line = 0;
    for (const auto &f : fields) {
        const QString name = QString::fromLatin1(f.name);
        b.column(name, QString::fromLatin1(f.type))
            .font(QStringLiteral("Tahoma"), 10)
            .at(kValueX, lineY(line), kValueWidth, kLineHeight);
        b.text(name + QStringLiteral("_t"), QString::fromLatin1(f.label))
            .font(QStringLiteral("Tahoma"), 10, 700)
            .at(kLabelX, lineY(line), kLabelWidth, kLineHeight);
        ++line;
    }
    // After the loop `line` is 6, the first free line.
    b.text(QStringLiteral("fecha_t"), QStringLiteral("Fecha Hora :"))
        .font(QStringLiteral("Tahoma"), 10, 700)
        .at(kLabelX, lineY(line), kLabelWidth, kLineHeight);
    b.compute(QStringLiteral("fecha"), QStringLiteral("today()"))
        .format(QStringLiteral("[SHORTDATE] [TIME]"))
        .font(QStringLiteral("Tahoma"), 10)
        .at(kValueX, lineY(line), kValueWidth, kLineHeight);
    return b.build();
}
