#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Halvenir::Data {

/// One player or save slot. Containers with profile support keep the data of each profile apart.
class IProfile {
public:
    virtual ~IProfile() = default;

    /// The name that callers use.
    virtual const std::string& Key() const = 0;
    /// What goes into the stored keys.
    virtual const std::string& UniqueIdentifier() const = 0;
};

/// Whether any data is stored for a profile.
struct ProfileState {
    std::string key;
    bool isEmpty = false;
};

using ProfileStateCallback = std::function<void(bool hasSucceeded, const ProfileState& state)>;
using ProfilesStatesCallback = std::function<void(bool hasSucceeded, const std::vector<ProfileState>& states)>;

}  // namespace Halvenir::Data
