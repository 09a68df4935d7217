/*
 * Puts the types of the boot, the levels, the inputs, the catalogue and the attributes into one
 * type module, under names written out by hand. RegisterFlowTypes makes the module and hands it by
 * reference to one helper per group, so whatever they add ends up in the same place. The helpers
 * return nothing and share nothing but that module. The compiler checks the C++ type in an entry
 * but not the text beside it, so renaming a class or an enumerator leaves its registered name as
 * it was.
 */
#include "game/flow/types.h"

#include "engine/canvas/sprite.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/initializers.h"
#include "game/flow/boot/path_indicator_config.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/input/ui_input_system.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_elements.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/level/single_task.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/conditions.h"
#include "game/flow/progress/garage_manager.h"
#include "game/flow/progress/level_presentation.h"
#include "game/flow/progress/levels_config.h"
#include "game/flow/progress/parts.h"
#include "game/flow/progress/player_cars_so.h"

namespace {

// Each entry pairs a name with the enumerator itself, not with a number. Reordering or renumbering
// an enum in its header therefore keeps every name on the right value. A new enumerator gets no
// name by itself: it needs its own pair in the list here.
void AddSharedEnums(engine::TypeModule& types) {
    types.AddEnum<EndReason>("EndReason", {{"None", EndReason::None},
                                           {"PlayerDestroyedByObstacle", EndReason::PlayerDestroyedByObstacle},
                                           {"PlayerDestroyedByCar", EndReason::PlayerDestroyedByCar},
                                           {"FinishLap", EndReason::FinishLap},
                                           {"Win", EndReason::Win},
                                           {"BotDestroyedByCar", EndReason::BotDestroyedByCar},
                                           {"PlayerDead", EndReason::PlayerDead},
                                           {"BotDead", EndReason::BotDead},
                                           {"BotFirstOnMeta", EndReason::BotFirstOnMeta},
                                           {"NoFuel", EndReason::NoFuel}});
    // None stands between Special and Run, so the place in this list says nothing about which
    // value means no type. Code that needs that value has to name LevelType::None.
    types.AddEnum<LevelType>("LevelType", {{"SmashAllCars", LevelType::SmashAllCars},
                                           {"AtoB", LevelType::AtoB},
                                           {"Tutorial", LevelType::Tutorial},
                                           {"GetScore", LevelType::GetScore},
                                           {"Special", LevelType::Special},
                                           {"None", LevelType::None},
                                           {"Run", LevelType::Run}});
    types.AddEnum<ColorType>("ColorType", {{"Yellow", ColorType::Yellow},
                                           {"Red", ColorType::Red},
                                           {"Green", ColorType::Green},
                                           {"Blue", ColorType::Blue}});
    // The dialogs choose their speakers and pictures by these values. T is a special case there:
    // DialogElementConfigSO takes its vehicle icon from the player's car, and those of the others
    // from the rivals of the level.
    types.AddEnum<FaceType>("FaceType", {{"RK", FaceType::RK},
                                         {"T", FaceType::T},
                                         {"Skid", FaceType::Skid},
                                         {"L", FaceType::L},
                                         {"B", FaceType::B},
                                         {"None", FaceType::None},
                                         {"SJ", FaceType::SJ},
                                         {"Buster", FaceType::Buster},
                                         {"Bot1", FaceType::Bot1},
                                         {"Bot2", FaceType::Bot2},
                                         {"Bot3", FaceType::Bot3},
                                         {"Bot4", FaceType::Bot4},
                                         {"Police1", FaceType::Police1},
                                         {"Police2", FaceType::Police2},
                                         {"Police3", FaceType::Police3},
                                         {"Police4", FaceType::Police4},
                                         {"FatherMiguel", FaceType::FatherMiguel}});
    // These are the values of an enum, and have nothing to do with the class Parts or the enum
    // PartCondition, which AddAttributes registers under names of their own.
    types.AddEnum<PartType>("PartType", {{"Body", PartType::Body},
                                         {"Door", PartType::Door},
                                         {"Bumper", PartType::Bumper},
                                         {"Hood", PartType::Hood},
                                         {"Tailgate", PartType::Tailgate},
                                         {"Fender", PartType::Fender}});
    // There is no None in this list, unlike in AttributeTypeVehicle below, so a field of this type
    // has no named value for "nothing chosen".
    types.AddEnum<AttributeType>(
        "AttributeType",
        {{"Fuel", AttributeType::Fuel}, {"Health", AttributeType::Health}, {"GoldMult", AttributeType::GoldMult}});
    // Fuel is here as well as in AttributeType. The two are separate types with separate lists, so
    // the shared word does not clash, but a value of one cannot stand in for the other.
    types.AddEnum<AttributeTypeVehicle>("AttributeTypeVehicle", {{"None", AttributeTypeVehicle::None},
                                                                 {"Engine", AttributeTypeVehicle::Engine},
                                                                 {"Steering", AttributeTypeVehicle::Steering},
                                                                 {"Attack", AttributeTypeVehicle::Attack},
                                                                 {"Brakes", AttributeTypeVehicle::Brakes},
                                                                 {"Structure", AttributeTypeVehicle::Structure},
                                                                 {"Fuel", AttributeTypeVehicle::Fuel}});
}

// A registered name follows the C++ scope, with dots in place of the double colons:
// States::InitState becomes "States.InitState", while GameInitializer, which is in no namespace,
// stays bare. A type that moves to another namespace keeps its old name until the string is
// changed too.
void AddBoot(engine::TypeModule& types) {
    types.Add<Initializer>("Initializer");
    types.Add<GameInitializer>("GameInitializer");
    types.Add<States::InitializationConfig>("States.InitializationConfig");
    types.Add<States::InitState>("States.InitState");
    types.Add<States::GameplayState>("States.GameplayState");
    types.Add<Managers::ScreenSleepService>("Managers.ScreenSleepService");
    types.Add<GlobalConfigSO>("GlobalConfigSO");
    types.Add<ReferencesSO>("ReferencesSO");
    types.Add<_Scripts_::SOScripts::PathIndicatorConfig>("_Scripts_.SOScripts.PathIndicatorConfig");
    types.Add<GameManager>("GameManager");
}

// InvokeType is named here and not among the shared enums, next to the tasks and the other level
// types. Apart from None, its names come in pairs of a start and an end: level, loop, and enable
// with disable.
void AddLevel(engine::TypeModule& types) {
    types.AddEnum<InvokeType>("InvokeType", {{"None", InvokeType::None},
                                             {"OnStartLevel", InvokeType::OnStartLevel},
                                             {"OnEndLevel", InvokeType::OnEndLevel},
                                             {"OnStartLoop", InvokeType::OnStartLoop},
                                             {"OnEndLoop", InvokeType::OnEndLoop},
                                             {"OnEnable", InvokeType::OnEnable},
                                             {"OnDisable", InvokeType::OnDisable}});
    types.Add<SingleTask>("SingleTask");
    types.Add<TaskDisableTutorial>("TaskDisableTutorial");
    types.Add<TaskSetVisibleJoysick>("TaskSetVisibleJoysick");
    types.Add<TotalRepairPlayer>("TotalRepairPlayer");
    types.Add<SingleTaskHolder>("SingleTaskHolder");
    types.Add<EnemyRow>("EnemyRow");
    types.Add<LevelConfigSO>("LevelConfigSO");
    types.Add<LevelLoader>("LevelLoader");
    // This is the one entry of the group that lies in a namespace, hence the prefix. The prefix
    // comes from the namespace and not from the group: ScreenSleepService in AddBoot and
    // GarageManager in AddAttributes carry it as well.
    types.Add<Managers::LevelManager>("Managers.LevelManager");
    types.Add<LapsElement>("LapsElement");
    types.Add<StartStage>("StartStage");
    types.Add<DisableObj>("DisableObj");
}

// The short names hold only inside this function, while the strings keep the full path. ButtonType
// needs an alias because it is nested in a class, and a using-declaration at function scope cannot
// bring in a member of a class. Two similar namespaces meet here, UI_Inputs and
// UI_InputSystem::Base, and a string must carry the one that its type is in.
void AddInputs(engine::TypeModule& types) {
    using UI_InputSystem::Base::ButtonAction;
    using UI_InputSystem::Base::JoyStickAction;
    using ButtonType = UI_Inputs::UIInputButton::ButtonType;

    types.AddEnum<ButtonAction>(
        "UI_InputSystem.Base.ButtonAction",
        {{"OnTouch", ButtonAction::OnTouch}, {"OnTouchTutorialPanel", ButtonAction::OnTouchTutorialPanel}});
    types.AddEnum<JoyStickAction>("UI_InputSystem.Base.JoyStickAction",
                                  {{"Steer", JoyStickAction::Steer},
                                   {"Throttle", JoyStickAction::Throttle},
                                   {"JoyDirection", JoyStickAction::JoyDirection}});
    // For a nested enum the class is part of the name, so this one has three parts: the namespace,
    // UIInputButton and ButtonType.
    types.AddEnum<ButtonType>("UI_Inputs.UIInputButton.ButtonType",
                              {{"Click", ButtonType::Click}, {"Touch", ButtonType::Touch}, {"Hold", ButtonType::Hold}});
    types.Add<UI_Inputs::UIInputButton>("UI_Inputs.UIInputButton");
    types.Add<UI_Inputs::UIInputJoystick>("UI_Inputs.UIInputJoystick");
    types.Add<UI_InputSystem::Base::UIInputSystem>("UI_InputSystem.Base.UIInputSystem");
}

// Registers the two types that belong to one kind of value: the row Item<T> and the table
// DataProvider<T>. The names are passed in because they cannot be derived from T: with
// std::string, the row is "Levels.Data.LevelDescription" and the table
// "Levels.Data.LevelTypeDescriptor". Both names are plain string views, so the compiler does not
// notice if they are swapped; the row's name comes first.
template <class T>
void AddTable(engine::TypeModule& types, std::string_view itemName, std::string_view providerName) {
    types.Add<Levels::Data::Item<T>>(itemName);
    types.Add<Levels::Data::DataProvider<T>>(providerName);
}

// The interfaces IReward and IRequirement are registered beside the classes named after them, each
// under its own full name. A new kind of reward or requirement needs a line of its own here.
void AddCatalogue(engine::TypeModule& types) {
    types.Add<Levels::Rewards::IReward>("Levels.Rewards.IReward");
    types.Add<Levels::Rewards::BonusReward>("Levels.Rewards.BonusReward");
    types.Add<Levels::Rewards::CurrencyReward>("Levels.Rewards.CurrencyReward");
    types.Add<Levels::Requirements::IRequirement>("Levels.Requirements.IRequirement");
    types.Add<Levels::Requirements::LevelPassRequirement>("Levels.Requirements.LevelPassRequirement");
    types.Add<Levels::Requirements::LevelSuccessRequirement>("Levels.Requirements.LevelSuccessRequirement");
    types.Add<Levels::Requirements::VehicleRequirement>("Levels.Requirements.VehicleRequirement");
    types.Add<Levels::LevelItem>("Levels.LevelItem");
    types.Add<Levels::LevelsConfig>("Levels.LevelsConfig");
    types.Add<Levels::Data::Style>("Levels.Data.Style");
    AddTable<Levels::Data::SpritePointer>(types, "Levels.Data.SpriteItem", "Levels.Data.SpriteProvider");
    // T is the shared pointer here and not Style itself, so this makes the row and the table of
    // pointers to styles. Style has its own entry above, since AddTable registers only the two
    // templates and never T.
    AddTable<std::shared_ptr<Levels::Data::Style>>(types, "Levels.Data.StyleItem", "Levels.Data.StyleProvider");
    AddTable<std::string>(types, "Levels.Data.LevelDescription", "Levels.Data.LevelTypeDescriptor");
    // This provider is a class with a name of its own, so it is added directly; it is not the
    // DataProvider that AddTable registers for sprites as "Levels.Data.SpriteProvider".
    types.Add<Levels::Data::LevelTypeSpriteProvider>("Levels.Data.LevelTypeSpriteProvider");
    types.Add<HealthSystem::SpecialLevelsConfig>("HealthSystem.SpecialLevelsConfig");
    types.Add<HealthSystem::HealthConfig>("HealthSystem.HealthConfig");
}

// The conditions match the vehicle attributes by name: ifEngineDmg goes with Engine, and likewise
// for Steering, Attack, Brakes and Structure. Fuel, the remaining attribute, has no condition. The
// lower-case "if" is part of the registered text.
void AddAttributes(engine::TypeModule& types) {
    types.AddEnum<PartCondition>("PartCondition", {{"None", PartCondition::None},
                                                   {"ifEngineDmg", PartCondition::ifEngineDmg},
                                                   {"ifSteeringDmg", PartCondition::ifSteeringDmg},
                                                   {"ifAttackDmg", PartCondition::ifAttackDmg},
                                                   {"ifBrakesDmg", PartCondition::ifBrakesDmg},
                                                   {"ifStructureDmg", PartCondition::ifStructureDmg}});
    types.Add<AttributeBasicLevel>("AttributeBasicLevel");
    types.Add<AttributeBasic>("AttributeBasic");
    types.Add<AttributeHolder>("AttributeHolder");
    types.Add<AttributeVehicleBase>("AttributeVehicleBase");
    types.Add<Parts>("Parts");
    types.Add<AConditions>("AConditions");
    types.Add<ConditionElement>("ConditionElement");
    types.Add<ConditionManagerStandalone>("ConditionManagerStandalone");
    types.Add<ChangeColorElement>("ChangeColorElement");
    types.Add<PlayerCarsRow>("PlayerCarsRow");
    types.Add<PlayerCarsSO>("PlayerCarsSO");
    types.Add<Managers::GarageManager>("Managers.GarageManager");
}

}  // namespace

// The module is a local object that lives until this function returns, so a helper must not keep
// the reference that it gets. A new group needs its helper called here, or its types stay out of
// the module.
void RegisterFlowTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    AddSharedEnums(types);
    AddBoot(types);
    AddLevel(types);
    AddInputs(types);
    AddCatalogue(types);
    AddAttributes(types);
}
