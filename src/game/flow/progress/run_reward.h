#pragma once

/// What a run has earned. The amounts of gold are whole numbers, rounded half to even.
struct RunReward {
    /// Of the run that has just ended.
    static RunReward OfLastRun();

    float Total() const;
    /// How many coins fly for an amount of gold.
    static int GetAmountOfEffect(float gold);

    float goldMult = 1;
    float collectedGold = 0;
    float fuelGold = 0;
    float recordGold = 0;
};

/// False while the save is damaged. On a full disk gold is still kept, by the first save that gets through.
bool CanKeepGold();
