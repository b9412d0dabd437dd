/*
 * Computes balances one entry at a time in single precision, and tests a typed reference for its
 * length and for quotes.
 */
#include "bank/bank_state.h"

#include "console/number_conversions.h"

namespace abacora {

bool is_credit(std::string_view reference) { return reference == "C" || reference == "c"; }

float balance_after(float balance, std::string_view reference, float amount) {
    // Summed in double, then narrowed once by to_single.
    const double sum = is_credit(reference) ? static_cast<double>(balance) + amount
                                            : static_cast<double>(balance) - amount;
    return to_single(sum);
}

// Narrows after each entry, so their order can affect the result; n = 0 gives 0.
float balance_through(const Ledger& ledger, int n) {
    float balance = 0;
    for (int k = 1; k <= n; ++k) balance = balance_after(balance, ledger.references[k], ledger.amounts[k]);
    return balance;
}

ReferenceFault reference_fault(std::string_view reference) {
    // Length is tested first: 13 characters with a quote among them report length.
    if (reference.empty() || reference.size() > static_cast<std::size_t>(longest_reference))
        return ReferenceFault::length;
    if (reference.find('"') != std::string_view::npos) return ReferenceFault::double_quote;
    return ReferenceFault::none;
}

}  // namespace abacora
