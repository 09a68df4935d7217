#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/binary/binary_errors.h"
#include "engine/reflection/type_of.h"

namespace Halvenir::Serialization {

/// Turns a graph of described objects into a compact binary image, as bytes or as Base64 text, and back. Objects that
/// are shared through pointers come back shared. Call it on the main thread, with `engine::ValueOf(object)`.
class BinarySerializer {
public:
    /// Receives the result on the main thread, exactly once; nothing if the worker failed.
    using Callback = std::function<void(std::optional<std::string> result)>;

    /// A null input goes to the exception policy and gives an empty result. Throws when the graph cannot be stored: a
    /// type that is not registered, an `engine::Ref`, nesting too deep to be read back.
    static std::string Serialize(engine::Value input);
    static std::string SerializeToString(engine::Value input);

    /// Captures the graph at once, so the caller may go on changing it, and finishes the image on a new thread. When
    /// the capture throws, as above or for a null input or callback, the callback is never called.
    static void SerializeAsync(engine::Value input, Callback callback);
    static void SerializeToStringAsync(engine::Value input, Callback callback);

    /// Blocks until every worker has queued its callback for the main thread.
    static void JoinWorkers();

    /// Empty input goes to the exception policy and gives null. Throws `DeserializingException` for anything that is no
    /// sound image, and `std::bad_cast` for an image of something else.
    template <class T>
    static std::shared_ptr<T> Deserialize(std::string_view bytes) {
        return Deserialize(engine::TypeOf<T>(), bytes).template As<T>();
    }
    template <class T>
    static std::shared_ptr<T> DeserializeFromString(std::string_view text) {
        return DeserializeFromString(engine::TypeOf<T>(), text).template As<T>();
    }

    static engine::Boxed Deserialize(const engine::TypeInfo& type, std::string_view bytes);
    static engine::Boxed DeserializeFromString(const engine::TypeInfo& type, std::string_view text);
};

}  // namespace Halvenir::Serialization
