/*
 * Fills the profile list from the configuration and finds profiles in it by key or by identifier
 * with a linear search.
 */
#include "data/profiles.h"

#include <algorithm>

#include "data/configuration/data_config_node.h"

namespace Halvenir::Data {

using Configuration::ProfileDefinition;

void Profiles::Initialize(const std::vector<ProfileDefinition>& definitions) {
    // Cleared first, so a second call replaces the list. The definitions are copied, and a profile
    // that a caller still holds stays alive.
    profiles.clear();
    for (const ProfileDefinition& definition : definitions) {
        profiles.push_back(std::make_shared<ProfileDefinition>(definition));
    }
    if (profiles.empty()) {
        const auto profile = std::make_shared<ProfileDefinition>();
        profile->key = "DefaultProfile";
        profiles.push_back(profile);
    }
}

Profiles::Profile Profiles::GetProfile(const std::string& key) const {
    // The projection is called through the shared pointer, so the list must hold no null;
    // Initialize puts none in.
    const auto found = std::ranges::find(profiles, key, &IProfile::Key);
    return found == profiles.end() ? nullptr : *found;
}

Profiles::Profile Profiles::GetProfileByIdentifier(const std::string& identifier) const {
    const auto found = std::ranges::find(profiles, identifier, &IProfile::UniqueIdentifier);
    return found == profiles.end() ? nullptr : *found;
}

std::vector<std::string> Profiles::GetProfilesKeys() const {
    std::vector<std::string> keys;
    keys.reserve(profiles.size());
    for (const Profile& profile : profiles) keys.push_back(profile->Key());
    return keys;
}

}  // namespace Halvenir::Data
