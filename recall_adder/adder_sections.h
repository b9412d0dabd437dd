#pragma once
// The recall adder's sections: the numbers of its blocks, in the one series
// of the program's blocks that shell/sections.h describes.

namespace abacora::sections {

inline constexpr int adder_start = 120;  // 110 marks the same place
inline constexpr int adder_typed_line = 190;
inline constexpr int adder_too_big_key = 220;
inline constexpr int adder_zero_test = 240;
inline constexpr int adder_final_total = 370;
inline constexpr int adder_subtotal = 470;
inline constexpr int adder_check = 530;
inline constexpr int adder_check_adding = 630;
inline constexpr int adder_printout = 670;
inline constexpr int adder_check_subtotal = 830;

}  // namespace abacora::sections
