#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/profile.h"

namespace Halvenir::Data {

namespace Configuration {
struct ProfileDefinition;
}

/// The configured profiles. Lookups give the first match, or null.
class Profiles {
public:
    using Profile = std::shared_ptr<const IProfile>;

    /// Without definitions there is one profile, "DefaultProfile", whose identifier is empty.
    void Initialize(const std::vector<Configuration::ProfileDefinition>& definitions);

    Profile GetProfile(const std::string& key) const;
    Profile GetProfileByIdentifier(const std::string& identifier) const;
    const std::vector<Profile>& GetProfiles() const { return profiles; }
    std::vector<std::string> GetProfilesKeys() const;

private:
    std::vector<Profile> profiles;
};

}  // namespace Halvenir::Data
