/*
 * Sets up the scene at start from two sources: stored preferences pick the instrument's material,
 * and the selection singleton picks the exercise to introduce. Two static tables, keyed by
 * exercise, hold pointers to members, so introduce() can fill texts, picture and controller
 * objects without a branch per exercise. The paragraphs pass through string members of the object
 * on their way to the text fields. Scene fields are tested for null before use, so a partly wired
 * scene still gets the rest.
 */
#include "practical/game_initialiser.h"

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

void GameInitialiserTS::applyFinish() {
    Preferences& prefs = engine().preferences();
    // Stays null when no key reads ACTIVE, and also when the winning finish has no material set.
    // With SilverAL active and Silver null, the chain ends there and gold is not tried, even if
    // GoldAL is active too.
    Material* finish = nullptr;
    // Silver wins over gold, gold over platinum, should stored data mark several as active.
    if (prefs.getString("SilverAL") == "ACTIVE") finish = Silver;
    else if (prefs.getString("GoldAL") == "ACTIVE") finish = Gold;
    else if (prefs.getString("PlatinumAL") == "ACTIVE") finish = Platinum;
    // Without a finish the parts keep the materials the scene gave them.
    if (!finish) return;
    for (Object* part : {todBody, telescope})
        if (part)
            if (auto* renderer = part->get<MeshRenderer>()) renderer->material = finish;
}

const std::array<GameInitialiserTS::ControllerField, kExerciseCount>& GameInitialiserTS::controllerFields() {
    using G = GameInitialiserTS;
    // Built on the first call and shared by all instances, which works because the rows name
    // members rather than objects. A new exercise needs a row here and in introductions().
    static const std::array<ControllerField, kExerciseCount> fields{{
        {Exercise::StationOrientation, &G::StationOrientationController},
        {Exercise::Observation, &G::ObservationController},
        {Exercise::Resection, &G::ResectionController},
        {Exercise::SettingOut, &G::SettingOutController},
        {Exercise::Tilt, &G::TiltController},
    }};
    return fields;
}

// Returns a reference to the field itself, so a caller can assign the controller object as well as
// read it.
Object*& GameInitialiserTS::controller(Exercise exercise) {
    return this->*rowOf(controllerFields(), exercise, "GameInitialiserTS::controller()").field;
}

// The picture numbers index ImageArray, so its order must match them: 0 is observation, 1
// resection, 2 setting out, 3 station orientation and 4 tilt.
const std::array<GameInitialiserTS::Introduction, kExerciseCount>& GameInitialiserTS::introductions() {
    using G = GameInitialiserTS;
    // The tilt exercise reuses the setting-out holders for its own paragraphs.
    static const std::array<Introduction, kExerciseCount> all{{
        {.exercise = Exercise::StationOrientation,
         .picture = 3,
         .paragraphOne = "This is used to set the coordinates of the Total Station to known values(for eg. 0,0,0)",
         .paragraphTwo = "We use this when we dont have any temp bench marks to perform resection.",
         .holderOne = &G::StaOriMOne,
         .holderTwo = &G::StaOriMTwo},
        {.exercise = Exercise::Observation,
         .picture = 0,
         .paragraphOne = "Now that we know where out Total Staion is we can use it to find the coordinates of any "
                         "point on the site.",
         .paragraphTwo = "This is done with the help of a function named \u201cObservation\u201d",
         .holderOne = &G::OBSMOne,
         .holderTwo = &G::OBSMTwo},
        {.exercise = Exercise::Resection,
         .picture = 1,
         .paragraphOne = "Just like Plane Table we can use two or three known points to find out the coordinates of "
                         "our total station.",
         .paragraphTwo = "Resection and Station Orientation are the two functions that you will use to find out the "
                         "coordinates of our instrument station.",
         .holderOne = &G::ResecMOne,
         .holderTwo = &G::ResecMTwo},
        {.exercise = Exercise::SettingOut,
         .picture = 2,
         .paragraphOne = "Setting Out is used when you already have the coordinates from your cad drawings and you "
                         "want to find their actual location on the site.",
         .paragraphTwo = " It is one of the main four functions of a total station that every engineer must know along "
                         "with Station Orientation, Observation and Resection.",
         .holderOne = &G::SOMOne,
         .holderTwo = &G::SOMTwo},
        {.exercise = Exercise::Tilt,
         .picture = 4,
         .paragraphOne = "Before we do anything we must first ensure that our station is levelled perfectly.Total "
                         "Station measures distances electronically",
         .paragraphTwo = "So an Unlevelled instrument can give inaccurate results.That is why we use Tilt function to "
                         "accuratly level our instrument.",
         .holderOne = &G::SOMOne,
         .holderTwo = &G::SOMTwo},
    }};
    return all;
}

void GameInitialiserTS::introduce(Exercise exercise) {
    const ExerciseInfo& info = exerciseInfo(exercise);
    const Introduction& intro = rowOf(introductions(), exercise, "GameInitialiserTS::introduce()");
    const std::string heading(info.heading);
    // References to this object's own strings, resolved from the row's member pointers. They are
    // filled further down, before the texts read them.
    std::string& holderOne = this->*intro.holderOne;
    std::string& holderTwo = this->*intro.holderTwo;
    if (HeadingTxtImage) HeadingTxtImage->setText(heading);
    // Only the upper bound is tested, as the table holds no negative index. With three pictures
    // loaded, resection (1) gets its own, while tilt (4) leaves the image as it was.
    if (InfoImage && intro.picture < static_cast<int>(ImageArray.size()))
        InfoImage->picture = ImageArray[static_cast<size_t>(intro.picture)];
    holderOne = intro.paragraphOne;
    holderTwo = intro.paragraphTwo;
    if (BodyOneTxt) BodyOneTxt->setText(holderOne);
    if (BodyTwoTxt) BodyTwoTxt->setText(holderTwo);
    // This text takes both paragraphs as one string, unlike the two body texts above, which take
    // one each.
    if (BodyOneTxtImage) BodyOneTxtImage->setText(holderOne + holderTwo);
    if (HeadingTxt) HeadingTxt->setText(heading);
    // The information canvas replaces the other two, so the learner starts from the introduction
    // and not from the panel.
    if (TSCanvas) TSCanvas->setActive(false);
    if (Canvas) Canvas->setActive(false);
    if (InfoCanvas) InfoCanvas->setActive(true);
    if (MainBtnText) MainBtnText->setText(std::string(info.mainButtonLabel));
    // Controllers are compared by object, not by exercise. One object set for two exercises
    // therefore stays shown for either, and if the chosen field is null, every other controller is
    // still hidden.
    const Object* shown = controller(exercise);
    for (const ControllerField& c : controllerFields())
        if (Object* object = this->*c.field) object->setActive(object == shown);
}

void GameInitialiserTS::onStart() {
    // Comes before the selection test because the finish does not depend on an exercise: it is
    // applied even when there is no selection object.
    applyFinish();
    MainSingletonControllerTS* selection = MainSingletonControllerTS::MyInstance;
    if (!selection) return;
    // Every flag set is introduced in turn, so with several set the last one stays on screen.
    for (const ExerciseInfo& info : kExercises)
        if (selection->isSelected(info.exercise)) introduce(info.exercise);
}

}  // namespace survexa
