#include "core/utility/remote_range.h"

#include "core/log.h"

namespace Halvenir::Utility {

bool RemoteRange::Admits(std::string_view key, double number) const {
    if (number >= least && number <= most) return true;
    Log::ErrorFormat("The remote value {0} is {1:.7g}, which is not from {2} to {3}; it is not used.", key, number,
                     least, most);
    return false;
}

}  // namespace Halvenir::Utility
