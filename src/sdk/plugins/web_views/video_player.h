#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Texture;
}

namespace plugins {

/// The engine's player of video files, which draws into a texture. It starts as soon as it has a file, and reports
/// the end of each pass through the video. On the desktop it reads only the file's header and decodes no picture:
/// the texture stays as it was, and the events come on time, in real seconds.
class VideoPlayer final : public engine::Component {
public:
    static void Describe(engine::Type<VideoPlayer>& type) { type.Field("isLooping", &VideoPlayer::isLooping); }

    /// A local path. Setting one starts the video.
    void SetUrl(std::string value);
    const std::string& Url() const { return url; }
    void SetTargetTexture(std::shared_ptr<engine::Texture> value) { targetTexture = std::move(value); }
    const std::shared_ptr<engine::Texture>& TargetTexture() const { return targetTexture; }
    void SetLooping(bool value) { isLooping = value; }
    bool IsPlaying() const { return playing.IsRunning(); }
    void Stop() { playing.Stop(); }

    /// At the end of each pass, looping or not.
    engine::Event<> LoopPointReached;
    /// With what is wrong with the file.
    engine::Event<const std::string&> ErrorReceived;

private:
    engine::Routine Play(std::string file);

    std::string url;
    std::shared_ptr<engine::Texture> targetTexture;
    engine::RoutineHandle playing;
    bool isLooping = false;
};

/// How long the video in an MP4 file runs, from its header; none when the file is no such video.
std::optional<double> ReadVideoDuration(const std::string& file);

}  // namespace plugins
