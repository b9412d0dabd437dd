#pragma once
// The bank tool's sections: the numbers of its blocks, in the one series
// of the program's blocks that shell/sections.h describes.

namespace abacora::sections {

inline constexpr int bank_start = 1500;  // the tool start and the option menu
inline constexpr int new_entries = 2300;
inline constexpr int reference_question = 2800;
inline constexpr int next_ledger_row = 3700;
inline constexpr int entry_limit = 4000;
inline constexpr int ledger_listing = 4500;
inline constexpr int data_file_listing = 6000;
inline constexpr int file_name_prompt = 6200;
inline constexpr int save_question = 6800;
inline constexpr int load = 7200;
inline constexpr int save = 7900;
inline constexpr int amend = 8600;
inline constexpr int amend_number_question = 9500;
inline constexpr int amend_scan = 9600;
inline constexpr int amend_scan_keys = 9700;
inline constexpr int amend_correction = 9800;
inline constexpr int abort_menu = 9850;
// The key wait, when the new entries ask for a key.
inline constexpr int bank_key_wait = 9300;

}  // namespace abacora::sections
