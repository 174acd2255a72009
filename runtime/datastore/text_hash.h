#pragma once

#include <functional>
#include <string_view>

#include <QStringView>

namespace rt {

// Hashing and equality of texts for the hash maps of the data store's hot paths (display texts of
// every row, sort keys): the standard library's string hash, several times faster than the
// seeded hash of QHash on short texts. Both take any text viewable as a QStringView, so a map
// keyed by QString is searched with a view, without building a string.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(QStringView text) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    }
};

struct TextEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

} // namespace rt
