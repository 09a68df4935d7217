#include "engine/platform/device.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace engine::Device {

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int MemoryMegabytes() {
    constexpr std::int64_t Megabyte = 1 << 20;
    return static_cast<int>(std::int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) / Megabyte);
}

std::string Model() {
    std::string model;
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::getline(file, model);
    return model;
}

}  // namespace engine::Device
