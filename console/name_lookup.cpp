/*
 * Gathers candidates as entries are offered and ranks them in found(), whose answer is final only
 * after the last offer.
 */
#include "console/name_lookup.h"

#include <utility>

#include "console/file_names.h"

namespace abacora {

NameLookup::NameLookup(std::string name, std::string own_system_name)
    : wanted_{std::move(name), std::move(own_system_name), FileSystem::Kind::none} {}

bool NameLookup::may_match(const std::string& name) const { return same_ignoring_case(name, wanted_.name); }

void NameLookup::offer(const FileSystem::Found& entry) {
    if (entry.name == wanted_.name) {
        // A later entry of this same name replaces the first only with the wanted system name.
        if (!exact_ || entry.system_name == wanted_.system_name) exact_ = entry;
    } else if (entry.kind != FileSystem::Kind::directory && may_match(entry.name)) {
        other_case_ = entry;
        ++other_cases_;
    }
}

FileSystem::Found NameLookup::found() const {
    if (exact_) return *exact_;
    // With two or more such files none is chosen, and the name counts as new.
    if (other_cases_ == 1) return *other_case_;
    return wanted_;
}

}  // namespace abacora
