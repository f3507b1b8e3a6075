/*
 * Both buttons end by loading the start scene. Rating first stores the answer and asks the
 * application to open the listing, while closing stores nothing; attachRateUs binds both to one
 * controller.
 */
#include "navigation/rate_us_controller.h"

#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

RateUsControllerTS::RateUsControllerTS() {
    expose({
        SURVEXA_CALLABLE(RateUsControllerTS, RateUs),
        SURVEXA_CALLABLE(RateUsControllerTS, Close),
    });
}

void RateUsControllerTS::RateUs() {
    // Stored before the link is tried, so the answer is kept even if opening it fails.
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
    scene.require<Button>("RateUsBtn").addListener([&controller] { controller.RateUs(); });
    scene.require<Button>("RateUsCloseBtn").addListener([&controller] { controller.Close(); });
}

}  // namespace survexa
