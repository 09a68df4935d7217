#pragma once

#include <memory>
#include <string_view>

#include "core/services/core_service.h"

// Keyed services of which no implementation is shipped: each is absent unless the configuration names one.

namespace Halvenir {

/// A source of the date and time.
class IDateTimeProviderService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IDateTimeProviderService>& type);
};

namespace Advertisements {

/// A source of advertisements.
class IAdvertsService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAdvertsService>& type);
};

}  // namespace Advertisements

namespace Audio {

/// A sound that has been started.
class ICoreAudioSource {
public:
    virtual ~ICoreAudioSource() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
};

/// Plays the sounds of effects.
class IAudioService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAudioService>& type);

    virtual std::shared_ptr<ICoreAudioSource> Play(std::string_view key) = 0;
};

}  // namespace Audio

}  // namespace Halvenir
