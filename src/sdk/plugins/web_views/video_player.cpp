/*
 * Gives a video its timing without decoding it. SetUrl starts a routine that reads the duration
 * from the MP4 header, then waits that long and raises the end event for each pass, or raises an
 * error if no duration is found. The reader goes from the "moov" box into its "mvhd" box on one
 * stream, and each helper carries on from the position that the last one left.
 */
#include "sdk/plugins/web_views/video_player.h"

#include <array>
#include <fstream>

#include "engine/async/waits.h"
#include "engine/platform/files.h"

namespace plugins {

namespace {

/// Larger boxes than this are not searched for the header.
constexpr std::uint64_t LargestHeaderBox = 16 << 20;

std::uint64_t ReadBigEndian(std::istream& file, int bytes) {
    std::uint64_t value = 0;
    // The bytes 00 00 03 E8 give 1000. Past the file's end each byte reads as 255, so callers must
    // check the stream before they trust the value.
    for (int index = 0; index < bytes; ++index) value = value << 8 | static_cast<unsigned char>(file.get());
    return value;
}

/// Finds the box of that type between the file's position and `end`, and leaves the position at its contents.
std::optional<std::uint64_t> FindBox(std::istream& file, std::string_view type, std::uint64_t end) {
    while (file && static_cast<std::uint64_t>(file.tellg()) + 8 <= end) {
        const std::uint64_t start = file.tellg();
        std::uint64_t size = ReadBigEndian(file, 4);
        std::array<char, 4> name{};
        file.read(name.data(), name.size());
        int headerSize = 8;
        // A size of 1 says that the real size follows the name in 8 more bytes, which makes the
        // header 16 bytes long.
        if (size == 1) {
            size = ReadBigEndian(file, 8);
            headerSize = 16;
        }
        // A size smaller than the header ends the search. This includes 0, which would otherwise
        // bring the loop back to the same box for ever.
        if (!file || size < static_cast<std::uint64_t>(headerSize) || start + size > end) return std::nullopt;
        if (std::string_view(name.data(), name.size()) == type) return start + size;
        file.seekg(static_cast<std::streamoff>(start + size));
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ReadVideoDuration(const std::string& path) {
    // Opening at the end makes the first tellg give the file's length.
    std::ifstream file(engine::Reachable(path).Path(), std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::uint64_t length = file.tellg();
    file.seekg(0);
    const auto movie = FindBox(file, "moov", length);
    if (!movie || *movie - static_cast<std::uint64_t>(file.tellg()) > LargestHeaderBox) return std::nullopt;
    if (!FindBox(file, "mvhd", *movie)) return std::nullopt;
    const int version = file.get();
    // Skips 3 bytes of flags and two timestamps, which take 4 bytes each, or 8 each in version 1.
    file.ignore(3 + (version == 1 ? 16 : 8));
    const std::uint64_t timescale = ReadBigEndian(file, 4);
    const std::uint64_t duration = ReadBigEndian(file, version == 1 ? 8 : 4);
    // A zero timescale cannot be divided by, and a zero duration would leave a looping video no
    // time between passes. A duration of 90000 at a timescale of 30000 is 3 seconds.
    if (!file || timescale == 0 || duration == 0) return std::nullopt;
    return static_cast<double>(duration) / static_cast<double>(timescale);
}

void VideoPlayer::SetUrl(std::string value) {
    url = std::move(value);
    // The old routine must end first, or its events would mix with those of the new file.
    Stop();
    playing = Start(Play(url));
}

engine::Routine VideoPlayer::Play(std::string file) {
    // Like a real player, it prepares the file on a later frame.
    co_await engine::NextFrame();
    const std::optional<double> duration = ReadVideoDuration(file);
    if (!duration) {
        ErrorReceived.Raise("The file is missing or holds no video: " + file);
        co_return;
    }
    // The flag is read after the event, so turning looping off during a pass, or in a listener,
    // still lets that pass finish and makes it the last.
    do {
        co_await engine::RealSeconds(*duration);
        LoopPointReached.Raise();
    } while (isLooping);
}

}  // namespace plugins
