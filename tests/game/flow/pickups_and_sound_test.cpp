/*
 * Small levels written as JSON show how pickups pay, fly and return to their pool, and how the
 * sounds of a run start, change and stop. Where an effect needs time, RunFor, RunFrames or WaitFor
 * moves the game on between the action and the check. The pool tests depend on getting the same
 * object back after its return, so that leftovers of its earlier use would show. The sound tests
 * compare what the mixer's voices or the global listener hold before and after a change.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/scenes.h"
#include "game/flow/audio/ambience.h"
#include "game/flow/audio/audio_manager.h"
#include "game/flow/audio/sound_controller.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"

namespace {

using engine::AudioListener;
using engine::Ref;
using engine::Scenes;

class PickUpTest : public GameTest {};

TEST_F(PickUpTest, EachKindPaysOnceAndComesBackWhole) {
    BootLevel(R"({"template": "levels/kit/coins", "with": [{"distance": 60, "count": 3}, {"distance": 60, "lane": 1}]},
                 {"template": "levels/kit/fuel", "with": {"distance": 90}},
                 {"template": "levels/kit/parts", "with": {"distance": 100}})",
              R"("rules": {"levelType": "Run", "fuelLostEveryDist": 0})");
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    AttributeHolder& attributes = *Player().AttHolder();
    StartRun();
    // Health and fuel both start the run at 1, so the sums below are exact. AddFuel takes a
    // difference: a tank at 40 is given -39.
    Player().SetHP(1);
    attributes.AddFuel(1 - attributes.GetFuelValue());
    const Ref<PickUp> coin = Scenes::FindFirst<PickUp>();
    coin->SetValue(7.9f);

    WaitFor("the last pickup", [] { return Player().Owner().Position().z > 150; });
    // The coin set to 7.9 pays 7, as the fraction is dropped, and two more coins pay the
    // configured value.
    EXPECT_FLOAT_EQ(Level().Counter_GoldFromPickup(), 7 + 2 * config.SceneryMoney_Value());
    EXPECT_FLOAT_EQ(attributes.GetFuelValue(), 1 + config.SceneryFuel_Value());
    EXPECT_FLOAT_EQ(Player().GetHP(), 1 + config.SceneryParts_Value());
    EXPECT_EQ(Scenes::FindAll<PickUp>().size(), 5u);

    Player().StopEngine();
    WaitFor("its renewal", [&] { return coin->Owner().IsActive(); });
    EXPECT_EQ(coin->Owner().LocalScale(), engine::Vec3(1));
    EXPECT_FALSE(coin->IsCollected());
}

TEST_F(PickUpTest, ARammedRivalDropsPickupsThatGoBackToThePoolWithTheLevel) {
    BootLevel(R"({"template": "levels/kit/slower", "with": {"distance": 150}})");
    auto& pool = *SpawnManager::Instance->PickUpPool();
    StartRun();
    WaitFor("a dropped coin to be collected", [] { return Level().Counter_GoldFromPickup() > 0; });

    // Placed far ahead and never collected, so its return to the pool is the work of the restart.
    const Ref<PickUp> leftOver = pool.Get();
    leftOver->Enable({6, 1, 300});
    Level().RestartLevel();
    RunFrames(1);
    AwaitLevel();
    EXPECT_FALSE(leftOver->Owner().IsActive());
    EXPECT_EQ(pool.Active(), 0);
}

TEST_F(PickUpTest, AThrownPickupLandsAndCanBeThrownAgain) {
    BootLevel(R"({"name": "Spare", "active": false, "components": {"BoxCollider": {}, "Body": {"kinematic": true},
                  "PickUp": {"useRigidBodyForce": true, "spreadX": 0, "forceUp": 400, "enableOnCollision": ["Glow"]}},
                  "children": [{"name": "Glow", "active": false}]})");
    // The spare starts inactive, so the search has to include inactive objects.
    const Ref<PickUp> spare = Scenes::FindFirst<PickUp>(engine::Inactive::Include);
    const Ref<engine::Object> glow = spare->Owner().Find("Glow");
    // The second throw has no push along the road: speed kept from the first would carry it away
    // from z 100.
    for (const float push : {200.0f, 0.0f}) {
        spare->Enable({0, 1, 100}, {0, 0, push}, true);
        float peak = 0;
        WaitFor("the landing", [&] {
            peak = std::max(peak, spare->Owner().Position().y);
            return glow->IsActive();
        });
        // For one step, 400 N give it 8 m/s upwards, and 200 N give it 4 m/s along the road.
        EXPECT_NEAR(peak, 4.2, 0.2);
        RunFor(0.5);
        // Rising and falling at 8 m/s takes about 2 * 8 / 9.81 = 1.6 s, which at 4 m/s is roughly
        // 6.5 m of road. The extra half second shows that it stays where it landed.
        EXPECT_NEAR(spare->Owner().Position().z, push > 0 ? 106.7 : 100, 0.3);
        // Disabling has to switch the glow off, or the wait of the next throw would end at once.
        spare->Disable(false);
        EXPECT_FALSE(glow->IsActive());
    }
}

TEST_F(PickUpTest, APickupThatIsTakenInFlightDoesNotFlyOnWhenItIsReused) {
    BootLevel();
    const Ref<PickUp> coin = SpawnManager::Instance->PickUpPool()->Get();
    coin->Enable({0, 1, 100}, engine::Vec3(0, 1, 300));
    RunFrames(5);
    coin->CollectObject();
    // An assertion, because the rest proves nothing unless the pool hands out the very coin that
    // was in flight.
    ASSERT_EQ(SpawnManager::Instance->PickUpPool()->Get(), coin);
    coin->Enable({3, 1, 80});
    RunFrames(5);
    EXPECT_EQ(coin->Owner().Position(), engine::Vec3(3, 1, 80));
}

TEST_F(PickUpTest, EffectsAreReusedByName) {
    BootLevel();
    SpawnManager& spawner = *SpawnManager::Instance;
    const auto sparkle = engine::Assets::LoadTemplate("pickups/coin_sparkle");
    const auto first = spawner.GetFromPool(sparkle, true, {1, 2, 3});
    // The first effect is still in use, so the pool has to supply another one.
    EXPECT_NE(spawner.GetFromPool(sparkle, false), first);
    WaitFor("the effect's end", [&] { return !first->IsActive(); });
    EXPECT_EQ(spawner.GetFromPool(sparkle, false), first);
    // The reuse passed no position, so the effect still lies where its first use put it.
    EXPECT_EQ(first->Position(), engine::Vec3(1, 2, 3));
    EXPECT_THROW(spawner.ReturnToPool(first, "No such pool"), std::out_of_range);
}

class GameSoundTest : public GameTest {
protected:
    /// The settings of the loudest voice that plays the clip; silent if there is none.
    static engine::VoiceSettings Heard(const std::string& clip) {
        engine::VoiceSettings loudest{.volume = 0};
        const auto loaded = engine::Assets::Load<engine::AudioClip>("sounds/" + clip);
        for (const auto& voice : engine::Mixer::Current().VoicesOf(*loaded)) {
            // Strictly louder, so a voice at volume 0 never replaces the start value, and its
            // pitch is not reported either.
            if (voice->settings.volume > loudest.volume) loudest = voice->settings;
        }
        return loudest;
    }
};

TEST_F(GameSoundTest, ARunReplacesTheMusicAndNothingOfItOutlivesTheLevel) {
    BootLevel(R"({"template": "levels/kit/sound_zone", "with": {"distance": 90, "sound": "hazard/siren", "loop": true}},
                 {"template": "levels/kit/ambience", "with": {"clip": "sounds/ambience/city"}})");
    RunFor(1);
    const float music = Heard("music/menu").volume;
    EXPECT_GT(music, 0);
    // Off comes before on, so that the sound is on for the rest of the test.
    for (const bool isOn : {false, true}) {
        Core::Data()->GetProperty<bool>(GlobalString::SoundStateIdentifier, true)->SetValue(isOn);
        RunFrames(1);
        EXPECT_EQ(Heard("music/menu").volume, isOn ? music : 0);
    }

    StartRun();
    RunFor(0.3);
    const float slowPitch = Heard("car/engine").pitch;
    WaitFor("the siren", [] { return engine::Sounds::IsPlaying({"hazard/siren"}); });
    EXPECT_GT(Heard("car/engine").pitch, slowPitch + 0.3f);
    EXPECT_GT(Heard("ambience/city").volume, 0);
    EXPECT_EQ(Heard("music/menu").volume, 0);

    Level().RestartLevel();
    RunFrames(1);
    AwaitLevel();
    EXPECT_FALSE(engine::Sounds::IsPlaying({"hazard/siren"}));
    // Heard starts from 0 and takes only larger volumes, so a sum of 0 means that both are silent.
    EXPECT_EQ(Heard("car/engine").volume + Heard("ambience/city").volume, 0);

    // A fade of no length has to reach the full volume of before within one frame.
    Scenes::FindFirst<Audio::MenuMusic>()->FadeIn(0);
    RunFrames(1);
    EXPECT_EQ(Heard("music/menu").volume, music);
}

TEST_F(GameSoundTest, CrashesSoundByTheirForce) {
    BootLevel();
    // Each bound belongs to the heavier crash: 10 is already medium and 20 already big, while 9.99
    // is still small.
    for (const auto& [force, sound] :
         {std::pair(9.99f, "crash/small"), {10.0f, "crash/medium"}, {20.0f, "crash/big"}}) {
        EXPECT_FALSE(engine::Sounds::IsPlaying({sound}));
        Player().GetSoundController()->OnCollision(force);
        EXPECT_TRUE(engine::Sounds::IsPlaying({sound})) << force;
    }
}

TEST_F(GameSoundTest, TheAudioManagerFadesIntoAPauseAndComesBackAtItsVolume) {
    BootLevel();
    AudioManager& audio = *engine::Object::Create("Audio")->Add<AudioManager>();
    audio.SetSoundVolume(0.8f);
    audio.SetPause(true);
    // After 0.2 s the volume is below half of 0.8 but the listener still runs; it is paused by 0.7
    // s. Leaving the pause takes effect at once, with no frame in between.
    RunFor(0.2);
    EXPECT_LT(AudioListener::Volume(), 0.4f);
    EXPECT_FALSE(AudioListener::IsPaused());
    RunFor(0.5);
    EXPECT_TRUE(AudioListener::IsPaused());
    audio.SetPause(false);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(AudioListener::Volume(), 0.8f);
}

}  // namespace
