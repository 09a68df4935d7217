/*
 * Asks Linux for processor count, memory, model name and locale. The functions share no state and
 * ask again on each call.
 */
#include "engine/platform/device.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace engine::Device {

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int MemoryMegabytes() {
    constexpr std::int64_t Megabyte = 1 << 20;
    // Multiplied in 64 bits, since 2 GiB in bytes already exceeds an int.
    return static_cast<int>(std::int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) / Megabyte);
}

std::string Model() {
    std::string model;
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::getline(file, model);
    return model;
}

std::string Culture() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty is passed over like a missing one.
        if (!value || !*value) continue;
        // "de_AT.UTF-8" is cut at the dot to "de_AT", then becomes "de-AT".
        std::string culture(value, std::strcspn(value, ".@"));
        std::ranges::replace(culture, '_', '-');
        return culture == "C" || culture == "POSIX" ? "" : culture;
    }
    return {};
}

}  // namespace engine::Device
