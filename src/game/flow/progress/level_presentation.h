#pragma once

#include "engine/math/color.h"
#include "engine/reflection/type.h"
#include "game/flow/progress/level_data.h"

namespace engine {
class Sprite;
}

// The tables in which the screens look up how to present a level.
namespace Levels::Data {

using SpritePointer = std::shared_ptr<engine::Sprite>;

/// One row of a table.
template <class T>
struct Item {
    static void Describe(engine::Type<Item>& type) {
        type.Field("id", &Item::id);
        type.Field("value", &Item::value);
    }

    std::string id;
    T value{};
};

/// A table of values by identifier.
template <class T>
class DataProvider {
public:
    static void Describe(engine::Type<DataProvider>& type) { type.Field("items", &DataProvider::items); }

    virtual ~DataProvider() = default;

    /// The value of the first row with that identifier; null or empty without one.
    virtual T GetData(std::string_view id) const {
        for (const Item<T>& item : items) {
            if (item.id == id) return item.value;
        }
        return {};
    }

    const std::vector<Item<T>>& Items() const { return items; }

private:
    std::vector<Item<T>> items;
};

struct Style {
    static void Describe(engine::Type<Style>& type);

    engine::Color background;
    engine::Color label;
};

using ISpriteProvider = DataProvider<SpritePointer>;
using BonusSpriteProvider = ISpriteProvider;
using CurrencySpriteProvider = ISpriteProvider;
using StyleProvider = DataProvider<std::shared_ptr<Style>>;
using LevelStyleProvider = StyleProvider;
using IStringProvider = DataProvider<std::string>;
using LevelTypeDescriptor = IStringProvider;

/// The sprites of the level types, asked for by a level's identifier. The first row is the locked look.
class LevelTypeSpriteProvider : public ISpriteProvider {
public:
    static void Describe(engine::Type<LevelTypeSpriteProvider>& type);

    SpritePointer GetData(std::string_view id) const override;
    /// A level that has only just become interactive still looks locked.
    SpritePointer GetData(std::string_view id, UpdateMask mask) const;
};

class ITextFormatter {
public:
    virtual ~ITextFormatter() = default;

    virtual std::string Format(const std::string& input) = 0;
};

}  // namespace Levels::Data

namespace Levels::Rewards {

/// A widget that shows one reward.
class IRewardPresentation {
public:
    virtual ~IRewardPresentation() = default;

    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetReward(const std::string& type) = 0;
    virtual void SetReward(const std::string& type, int amount) = 0;
};

class ISpriteRewardPresentation : public IRewardPresentation {
public:
    virtual void Initialize(const Data::ISpriteProvider& provider,
                            const Data::ISpriteProvider* provider2 = nullptr) = 0;
};

/// Something that a level promises.
class IReward {
public:
    static void Describe(engine::Type<IReward>& type);

    virtual ~IReward() = default;

    virtual void UpdatePresentation(IRewardPresentation& presentation) const = 0;
};

class BonusReward : public IReward {
public:
    static void Describe(engine::Type<BonusReward>& type);

    void UpdatePresentation(IRewardPresentation& presentation) const override { presentation.SetReward(id); }

private:
    std::string id;
};

class CurrencyReward : public IReward {
public:
    static void Describe(engine::Type<CurrencyReward>& type);

    void UpdatePresentation(IRewardPresentation& presentation) const override { presentation.SetReward(id, amount); }

    const std::string& Id() const { return id; }
    int Amount() const { return amount; }

private:
    std::string id;
    int amount = 0;
};

}  // namespace Levels::Rewards

namespace Levels::Requirements {

/// A widget that shows one requirement.
class IRequirementPresentation {
public:
    virtual ~IRequirementPresentation() = default;

    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetRequirement(const std::string& requirement, bool isCompleted) = 0;
    virtual void ApplyStyle(const Data::Style& style) = 0;
};

/// Something that the player must have done to unlock a level.
class IRequirement {
public:
    static void Describe(engine::Type<IRequirement>& type);

    virtual ~IRequirement() = default;

    virtual bool IsConditionMeet() const = 0;
    virtual void UpdatePresentation(IRequirementPresentation& presentation,
                                    const Data::StyleProvider* styleProvider = nullptr) const = 0;
};

/// Asks for a number of wins in a level.
class LevelPassRequirement : public IRequirement {
public:
    static void Describe(engine::Type<LevelPassRequirement>& type);

    bool IsConditionMeet() const override;
    void UpdatePresentation(IRequirementPresentation& presentation,
                            const Data::StyleProvider* styleProvider = nullptr) const override;

private:
    std::string id;
    int count = 0;
};

/// Asks for all the stars of a level.
class LevelSuccessRequirement : public IRequirement {
public:
    static void Describe(engine::Type<LevelSuccessRequirement>& type);

    bool IsConditionMeet() const override;
    void UpdatePresentation(IRequirementPresentation& presentation,
                            const Data::StyleProvider* styleProvider = nullptr) const override;

private:
    std::string id;
    int spriteIndex = -1;
};

/// Is never met, and throws when it is to be presented.
class VehicleRequirement : public IRequirement {
public:
    static void Describe(engine::Type<VehicleRequirement>& type);

    bool IsConditionMeet() const override { return false; }
    void UpdatePresentation(IRequirementPresentation& presentation,
                            const Data::StyleProvider* styleProvider = nullptr) const override;

private:
    std::string vehicleId;
};

}  // namespace Levels::Requirements
