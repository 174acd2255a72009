// Icons held by number, as the system's code keeps them.
#include "runtime/desktop/desktop.h"

#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace rt {

namespace {

struct IconTable
{
    QHash<std::int32_t, QIcon> owned;     // loaded by the program, freed by destroyIcon
    QHash<std::int32_t, QIcon> shared;    // a window's own icons
    QHash<qint64, std::int32_t> sharedByKey;
    std::int32_t lastHandle = 0;

    std::int32_t nextHandle() { return ++lastHandle; }
};

IconTable &icons()
{
    static IconTable table;
    return table;
}

// Every image of a picture file as one icon (an icon file carries its sizes as images).
QIcon readIcon(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

std::int32_t keep(const QIcon &icon)
{
    if (icon.isNull())
        return 0;
    IconTable &table = icons();
    const std::int32_t handle = table.nextHandle();
    table.owned.insert(handle, icon);
    return handle;
}

} // namespace

std::int32_t extractIcon(const QString &file, int index)
{
    if (index != 0)
        return 0;
    return keep(readIcon(file));
}

std::int32_t loadImageFile(const QString &file, ImageKind)
{
    // cursors are kept as their picture: nothing here sets a pointer shape from them
    return keep(readIcon(file));
}

std::int32_t sharedIconHandle(const QIcon &icon)
{
    if (icon.isNull())
        return 0;
    IconTable &table = icons();
    if (const auto it = table.sharedByKey.constFind(icon.cacheKey()); it != table.sharedByKey.cend())
        return *it;
    const std::int32_t handle = table.nextHandle();
    table.shared.insert(handle, icon);
    table.sharedByKey.insert(icon.cacheKey(), handle);
    return handle;
}

bool destroyIcon(std::int32_t handle)
{
    return icons().owned.remove(handle) > 0;
}

QIcon iconForHandle(std::int32_t handle)
{
    const IconTable &table = icons();
    if (const auto it = table.owned.constFind(handle); it != table.owned.cend())
        return *it;
    return table.shared.value(handle);
}

} // namespace rt
