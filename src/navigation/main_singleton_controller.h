#pragma once
// The one exercise selection of the app. The first copy, created with the main menu at start,
// is kept across all scene loads; a copy created by a later visit of the menu removes itself
// at once, leaving the first copy and its flags untouched.
#include "platform/behaviour.h"

namespace survexa {

class MainSingletonControllerTS : public Behaviour {
public:
    // The live selection object, or null before the first one is created.
    static MainSingletonControllerTS* MyInstance;

    ~MainSingletonControllerTS() override;

    // Assigns, in this order, StationOrientation, Observation, Resection, SettingOut, Tilt.
    void SetGame(bool SO, bool Obs, bool Resec, bool SettOut, bool Til);
    bool GetStationOrientation() const { return StationOrientation; }
    bool GetObservation() const { return Observation; }
    bool GetResection() const { return Resection; }
    bool GetSettingOut() const { return SettingOut; }
    bool GetTilt() const { return Tilt; }

    // Selection objects alive in the engine's scenes (for checks and snapshots).
    static int liveCount(Engine& engine);

protected:
    void onCreated() override;

private:
    bool StationOrientation = false;
    bool Observation = false;
    bool Resection = false;
    bool SettingOut = false;
    bool Tilt = false;
};

}  // namespace survexa
