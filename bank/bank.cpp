#include "bank/bank.h"

#include "bank/bank_state.h"
#include "bank/option_menu.h"
#include "shell/restart.h"

namespace abacora {

namespace {
constexpr int tool_section = 1500;
}

void run_bank(Program& program) {
    Section section(program, tool_section);
    state_reset(program);
    BankState bank;
    program.console.select_text_mode();
    bank.current_file_name = "None";
    for (;;) run_option_menu(program, bank);
}

}  // namespace abacora
