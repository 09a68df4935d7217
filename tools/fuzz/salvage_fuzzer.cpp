// Feeds the salvage reader a damaged file and log, with the game's check of the pieces. Any input must end within the
// bound of its reading, and keep no more than a reading of its bytes can give: a crash, a hang or a run out of memory
// is a fault. Build with the preset "fuzz"; inputs that it finds go to tests/data/salvage_corpus/, which every test run
// replays.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/support/salvage_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        if (salvage_input::Salvage(input).Bytes() > salvage_input::MostBytes(size)) std::abort();
    } catch (const salvage_input::PastItsBound&) {
        std::abort();
    }
    return 0;
}
