#pragma once

#include <functional>

#include "engine/async/routine.h"
#include "engine/runtime/ref.h"

namespace engine {
class Image;
}

/// A number on its way to another, as every counting label shows it.
struct CountUp {
    /// Calls `show` each frame, in real time, with the number reached. It never shows the final number: the caller
    /// writes that afterwards.
    engine::Routine Run(std::function<void(double)> show) const;

    double from = 0;
    double to = 0;
    /// The seconds that a rise of 100 or more takes. A smaller one takes its share, and a fall three frames.
    float longestDuration = 0;
    /// Swells while the count runs. It may be left out.
    engine::Ref<engine::Image> pulsed;
};
