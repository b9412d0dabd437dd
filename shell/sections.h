#pragma once
// The program's sections: the fixed blocks that the error trap names when it
// reports an error ("LINE " and the number), each error with the number of
// the block that holds the failing step. A Section guard (shell/program_state.h)
// marks where each block begins. Before the first section, in the start-up
// sequence, the title screen and the main menu, the number is 0.

namespace abacora::sections {

// The recall adder.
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

// The column adder.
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

// The bank tool.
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

// The shell's own.
inline constexpr int key_pause = 9100;
// The key wait, when the bank tool calls it.
inline constexpr int bank_key_wait = 9300;
inline constexpr int error_trap = 9900;

}  // namespace abacora::sections
