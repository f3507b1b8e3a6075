#include "practical/game_initialiser.h"

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

void GameInitialiserTS::applyFinish() {
    Preferences& prefs = engine().preferences();
    Material* finish = nullptr;
    // Silver wins over gold, gold over platinum, should stored data mark several as active.
    if (prefs.getString("SilverAL") == "ACTIVE") finish = Silver;
    else if (prefs.getString("GoldAL") == "ACTIVE") finish = Gold;
    else if (prefs.getString("PlatinumAL") == "ACTIVE") finish = Platinum;
    if (!finish) return;
    for (Object* part : {todBody, telescope})
        if (part)
            if (auto* renderer = part->get<MeshRenderer>()) renderer->material = finish;
}

void GameInitialiserTS::introduce(const Introduction& intro) {
    if (HeadingTxtImage) HeadingTxtImage->setText(intro.heading);
    if (InfoImage && intro.picture < static_cast<int>(ImageArray.size()))
        InfoImage->picture = ImageArray[static_cast<size_t>(intro.picture)];
    *intro.holderOne = intro.paragraphOne;
    *intro.holderTwo = intro.paragraphTwo;
    if (BodyOneTxt) BodyOneTxt->setText(*intro.holderOne);
    if (BodyTwoTxt) BodyTwoTxt->setText(*intro.holderTwo);
    if (BodyOneTxtImage) BodyOneTxtImage->setText(*intro.holderOne + *intro.holderTwo);
    if (HeadingTxt) HeadingTxt->setText(intro.heading);
    if (TSCanvas) TSCanvas->setActive(false);
    if (Canvas) Canvas->setActive(false);
    if (InfoCanvas) InfoCanvas->setActive(true);
    if (MainBtnText) MainBtnText->setText(intro.mainButtonLabel);
    for (Object* controller : {StationOrientationController, SettingOutController, ObservationController,
                               ResectionController, TiltController})
        if (controller) controller->setActive(controller == intro.controller);
}

void GameInitialiserTS::onStart() {
    applyFinish();
    MainSingletonControllerTS* selection = MainSingletonControllerTS::MyInstance;
    if (!selection) return;
    if (selection->GetStationOrientation())
        introduce({"STATION ORIENTATION", 3,
                   "This is used to set the coordinates of the Total Station to known values(for eg. 0,0,0)",
                   "We use this when we dont have any temp bench marks to perform resection.", "TS PANEL", &StaOriMOne,
                   &StaOriMTwo, StationOrientationController});
    if (selection->GetObservation())
        introduce({"OBSERVATION", 0,
                   "Now that we know where out Total Staion is we can use it to find the coordinates of any point on "
                   "the site.",
                   "This is done with the help of a function named \u201cObservation\u201d", "MOVE PRISM", &OBSMOne,
                   &OBSMTwo, ObservationController});
    if (selection->GetResection())
        introduce({"RESECTION", 1,
                   "Just like Plane Table we can use two or three known points to find out the coordinates of our "
                   "total station.",
                   "Resection and Station Orientation are the two functions that you will use to find out the "
                   "coordinates of our instrument station.",
                   "TS PANEL", &ResecMOne, &ResecMTwo, ResectionController});
    if (selection->GetSettingOut())
        introduce({"SETTING OUT", 2,
                   "Setting Out is used when you already have the coordinates from your cad drawings and you want to "
                   "find their actual location on the site.",
                   " It is one of the main four functions of a total station that every engineer must know along with "
                   "Station Orientation, Observation and Resection.",
                   "TS PANEL", &SOMOne, &SOMTwo, SettingOutController});
    // The tilt exercise reuses the setting-out holders for its own paragraphs.
    if (selection->GetTilt())
        introduce({"TILT", 4,
                   "Before we do anything we must first ensure that our station is levelled perfectly.Total Station "
                   "measures distances electronically",
                   "So an Unlevelled instrument can give inaccurate results.That is why we use Tilt function to "
                   "accuratly level our instrument.",
                   "TS PANEL", &SOMOne, &SOMTwo, TiltController});
}

}  // namespace survexa
