#pragma once
// The column adder's sections: the numbers of its blocks, in the one series
// of the program's blocks that shell/sections.h describes.

namespace abacora::sections {

inline constexpr int sheet_start = 910;  // 890 marks the same place
// The cell steps, and the end of the sheet with its final total.
inline constexpr int sheet_cells = 980;
inline constexpr int sheet_end = 980;
inline constexpr int sheet_menu_prompt = 1150;
inline constexpr int sheet_menu_keys = 1160;
inline constexpr int sheet_figure = 1220;
inline constexpr int sheet_size_refusal = 1280;
inline constexpr int sheet_total = 1350;
inline constexpr int sheet_subtotal = 1400;
inline constexpr int sheet_printout = 1440;

}  // namespace abacora::sections
