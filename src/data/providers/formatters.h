#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/containers.h"

namespace Halvenir::Data {

using StringMap = engine::OrderedMap<std::string, std::string>;

/// A formatter as its provider sees it: the texts to store, under keys without a profile.
class IDictionaryProviderFormatter {
public:
    virtual ~IDictionaryProviderFormatter() = default;

    /// The keys whose stored values the next full save must delete. None of them has data.
    virtual std::vector<std::string>& KeysToRemove() = 0;
    /// Queues the keys that the new data lacks for removal.
    virtual void SetAllData(StringMap data) = 0;
    virtual void SetData(const std::string& key, std::string value) = 0;
    virtual const StringMap& GetAllData() const = 0;
    /// Empty for an unknown key.
    virtual std::string GetData(const std::string& key) const = 0;
    /// Whether a key without its profile is one that this layout writes for that data identifier, whether a key list
    /// names it or not.
    virtual bool IsOwnKey(std::string_view, std::string_view) const { return false; }
};

/// A formatter for containers that store one text per property.
class IDictionaryContainerFormatter {
public:
    virtual ~IDictionaryContainerFormatter() = default;

    virtual void PushAllData(StringMap data) = 0;
    virtual void PushSelectedData(const StringMap& data) = 0;
    virtual const StringMap& PullAllData() const = 0;
    virtual std::string PullData(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

/// A formatter for containers that store all their properties as one text.
class IStringContainerFormatter {
public:
    virtual ~IStringContainerFormatter() = default;

    virtual void PushData(std::string_view data, const std::string& dataIdentifier) = 0;
    virtual std::string PullData() const = 0;
    /// Why the text pulled is not the one that was pushed, as far as the layout can tell.
    virtual std::optional<std::string> PulledDamage() const { return std::nullopt; }
};

/// Holds the texts on their way between a container and its provider.
class DictionaryProviderFormatter : public IDictionaryProviderFormatter {
public:
    std::vector<std::string>& KeysToRemove() override { return keysToRemove; }
    void SetAllData(StringMap data) override;
    void SetData(const std::string& key, std::string value) override;
    const StringMap& GetAllData() const override { return cache; }
    std::string GetData(const std::string& key) const override;

protected:
    StringMap cache;
    std::vector<std::string> keysToRemove;
};

/// The per-key layout: each property under its own key.
class DictionaryContainerFormatter final : public DictionaryProviderFormatter, public IDictionaryContainerFormatter {
public:
    static constexpr std::string_view TypeName = "Halvenir.Data.DictionaryContainerFormatter";

    void PushAllData(StringMap data) override { SetAllData(std::move(data)); }
    void PushSelectedData(const StringMap& data) override;
    const StringMap& PullAllData() const override { return cache; }
    std::string PullData(const std::string& key) const override { return GetData(key); }
    void DeleteKey(const std::string& key) override;
};

/// The binary layout: one text, cut into numbered chunks, and the MD5 of the text beside them, under "chunk_", the
/// identifier and "_digest". A Base64 letter changed on disk still decodes, to other numbers; the digest tells it. A
/// save written before there was a digest has none, and its text is taken as it is.
class StringContainerToDictionaryProviderFormatter final : public DictionaryProviderFormatter,
                                                           public IStringContainerFormatter {
public:
    static constexpr std::string_view TypeName = "Halvenir.Data.StringContainerToDictionaryProviderFormatter";
    /// A little short of 2^18, and fixed by the stored layout.
    static constexpr std::size_t MaxStringLength = 262139;

    void PushData(std::string_view data, const std::string& dataIdentifier) override;
    /// The chunks joined, without the digest.
    std::string PullData() const override;
    std::optional<std::string> PulledDamage() const override;
    /// What the key of each chunk and of the digest begins with.
    static std::string KeyPrefix(std::string_view dataIdentifier);
    /// "chunk_", the identifier, "_" and a number, or the digest's key.
    bool IsOwnKey(std::string_view key, std::string_view dataIdentifier) const override;
};

}  // namespace Halvenir::Data
