/*
 * Counts holds, and raises events only on the steps from 0 to 1 and from 1 to 0.
 */
#include "core/host/semaphore.h"

#include "core/exceptions.h"

namespace Halvenir {

void Semaphore::Raise() {
    if (++value == 1) Locked.Raise();
}

void Semaphore::Release() {
    if (value == 0) {
        Exceptions::Throw(std::logic_error("Semaphore exception: Value is 0 when trying to release"));
    } else if (--value == 0) {
        Unlocked.Raise();
    }
}

}  // namespace Halvenir
