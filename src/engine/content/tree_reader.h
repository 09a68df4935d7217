#pragma once

#include <map>

#include "engine/content/content_node.h"
#include "engine/scene/component.h"

namespace engine {

struct Blueprint;

/// Makes the objects of one scene or template, without running any hook. The fields are read in a second pass, when
/// all that they can refer to exists. Internal to the engine.
class TreeReader {
public:
    std::vector<std::unique_ptr<Object>> BuildScene(std::string_view path);
    std::unique_ptr<Object> BuildTemplate(std::string_view path);
    void ReadFields();

    /// Reads "path", "#id/path" or "@template", each with an optional ":Type", for the component being read.
    static void ReadReference(const ContentNode& node, Value target);

private:
    std::unique_ptr<Object> Build(Blueprint& blueprint);
    void ApplySetting(Object& object, const ContentNode& setting);
    Object& FindObject(std::string_view address, const ContentNode& place) const;
    Object& FindNearest(std::string_view id, const ContentNode& place) const;

    static inline TreeReader* current = nullptr;

    std::vector<std::pair<Component*, ContentNode>> unread;
    std::multimap<std::string, Object*, std::less<>> ids;
    /// The object whose component is being read.
    Object* reading = nullptr;
};

}  // namespace engine
