#include "navigation/main_singleton_controller.h"

#include "platform/engine.h"

namespace survexa {

MainSingletonControllerTS* MainSingletonControllerTS::MyInstance = nullptr;

MainSingletonControllerTS::~MainSingletonControllerTS() {
    if (MyInstance == this) MyInstance = nullptr;
}

void MainSingletonControllerTS::onCreated() {
    if (!MyInstance) {
        MyInstance = this;
        engine().keepAcrossLoads(object());
        return;
    }
    if (MyInstance != this) engine().destroy(object());
}

void MainSingletonControllerTS::SetGame(bool SO, bool Obs, bool Resec, bool SettOut, bool Til) {
    StationOrientation = SO;
    Observation = Obs;
    Resection = Resec;
    SettingOut = SettOut;
    Tilt = Til;
}

int MainSingletonControllerTS::liveCount(Engine& engine) {
    int count = 0;
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.destroyed() && o.get<MainSingletonControllerTS>()) ++count;
        });
    };
    gather(engine.scene());
    gather(&engine.persistentScene());
    return count;
}

}  // namespace survexa
