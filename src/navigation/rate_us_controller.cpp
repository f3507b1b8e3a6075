#include "navigation/rate_us_controller.h"

#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

RateUsControllerTS::RateUsControllerTS() {
    expose("RateUs", [this] { RateUs(); });
    expose("Close", [this] { Close(); });
}

void RateUsControllerTS::RateUs() {
    engine().preferences().setString("RATEUS", "DONE");
    engine().application().openLink(SURVEXA_LISTING_LINK);
    engine().loadScene(kStartScene);
}

void RateUsControllerTS::Close() {
    if (InfoCanvas) InfoCanvas->setActive(false);
    engine().loadScene(kStartScene);
}

void attachRateUs(Scene& scene) {
    auto& controller = scene.require("RateUsPanel").add<RateUsControllerTS>();
    controller.InfoCanvas = &scene.require("InfoCanvas");
    scene.require<Button>("RateUsBtn").addListener(controller.handler("RateUs"));
    scene.require<Button>("RateUsCloseBtn").addListener(controller.handler("Close"));
}

}  // namespace survexa
