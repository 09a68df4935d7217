#include "data/binary/binary_serializer.h"

#include <future>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "core/exceptions.h"
#include "core/host/thread_utility.h"
#include "data/binary/graph_snapshot.h"
#include "data/binary/image_reader.h"
#include "engine/platform/background.h"
#include "engine/platform/encoding.h"
#include "engine/runtime/log.h"

namespace Halvenir::Serialization {
namespace {

using Kestrow::Serialization::DeserializingException;
using Kestrow::Serialization::GraphSnapshot;

/// Ready once a worker has queued its callback.
std::vector<std::future<void>> workers;

std::invalid_argument Missing(std::string_view parameter) {
    return std::invalid_argument(fmt::format("The argument '{0}' is missing.", parameter));
}

bool IsNull(engine::Value input) {
    return !input || !input.Unwrap();
}

void StartWorker(engine::Value input, BinarySerializer::Callback callback, bool asText) {
    if (!callback) throw Missing("callback");
    if (IsNull(input)) throw Missing("input");

    // The callback is only ever moved on the worker, so that what it captures is destroyed on the main thread.
    struct Job {
        GraphSnapshot snapshot;
        BinarySerializer::Callback callback;
        std::promise<void> queued = {};
    };
    auto job = std::make_shared<Job>(GraphSnapshot::Take(input), std::move(callback));

    std::erase_if(workers, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    workers.push_back(job->queued.get_future());
    engine::Background::Run([job, asText](const std::stop_token&) {
        std::optional<std::string> result;
        engine::Contain("The binary serializer", [&] {
            std::string image = job->snapshot.ToImage();
            result = asText ? engine::ToBase64(image) : std::move(image);
        });
        Utility::ThreadUtility::ExecuteOnMainThread(
            [callback = std::move(job->callback), result = std::move(result)]() mutable {
                callback(std::move(result));
            });
        job->queued.set_value();
    });
}

}  // namespace

std::string BinarySerializer::Serialize(engine::Value input) {
    if (IsNull(input)) {
        Exceptions::Throw(Missing("input"));
        return {};
    }
    return GraphSnapshot::Take(input).ToImage();
}

std::string BinarySerializer::SerializeToString(engine::Value input) {
    return engine::ToBase64(Serialize(input));
}

void BinarySerializer::SerializeAsync(engine::Value input, Callback callback) {
    StartWorker(input, std::move(callback), /*asText=*/false);
}

void BinarySerializer::SerializeToStringAsync(engine::Value input, Callback callback) {
    StartWorker(input, std::move(callback), /*asText=*/true);
}

void BinarySerializer::JoinWorkers() {
    for (const std::future<void>& worker : std::exchange(workers, {})) worker.wait();
}

engine::Boxed BinarySerializer::Deserialize(const engine::TypeInfo& type, std::string_view bytes) {
    if (bytes.empty()) {
        Exceptions::Throw(Missing("input"));
        return {};
    }

    engine::Boxed root;
    try {
        root = Kestrow::Serialization::ReadImage(bytes, type);
    } catch (const std::exception& cause) {
        std::throw_with_nested(DeserializingException(fmt::format(
            "An error occured during the deserialization. Details are in the inner exception. {0}", cause.what())));
    }
    if (root && !root.type->IsA(type)) throw std::bad_cast();
    return root;
}

engine::Boxed BinarySerializer::DeserializeFromString(const engine::TypeInfo& type, std::string_view text) {
    const std::optional<std::string> bytes = engine::FromBase64(text);
    if (!bytes) throw DeserializingException("The text is not Base64.");
    return Deserialize(type, *bytes);
}

}  // namespace Halvenir::Serialization
