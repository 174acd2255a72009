#pragma once

#include <cstdint>

// The program's own colours as legacy values (0x00BBGGRR, read by rt::legacyColor). Windows and
// data objects name them here instead of repeating the numbers.
namespace colours {

// RGB(192, 192, 192): a window's background until the skin block paints it.
inline constexpr std::int64_t kFormGrey = 12632256;
// RGB(212, 208, 200): the column that has the focus in a maintenance form's grid.
inline constexpr std::int64_t kFocusGrey = 13160660;
inline constexpr std::int64_t kWhite = 16777215;
// RGB(28, 98, 149): the headers of the browse grids, under white captions and sort arrows.
inline constexpr std::int64_t kHeaderBlue = 9789980;
// RGB(222, 39, 35), written with a bit above the 24 colour bits that the runtime ignores: the
// labels, captions and headers in the company's colour.
inline constexpr std::int64_t kCompanyRed = 19081182;

} // namespace colours
