// The field practice controller's settings: the tolerances page from the task list, stored in the
// preferences; the instrument sheet on the task page, whose switches set the errors in force, the
// compensator and the earth-curvature and refraction correction for the task in hand; and the
// motion screws' knobs, which spin as the screws turn. Also which tolerances grade the task.
#include <cmath>

#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "field_practice/progress.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {

using survey::Compensator;
using survey::EarthCorrection;

namespace {

// A knob turns 50° for an arc minute of the instrument's turn (a turn of the knob is 7.2'), so
// that every step of the screws, from 5" to 1°, shows on the knob.
constexpr double kKnobPerDegree = 3000.0;

// The instrument sheet's keys: the panel's rubber, green while on.
constexpr Color kSwitchOn{0.16f, 0.55f, 0.30f, 1};
constexpr Color kSwitchOff{0.16f, 0.14f, 0.14f, 1};

}  // namespace

const std::array<InstrumentSwitch, 7> kInstrumentSwitches{{
    {"Collimation", "COLLIMATION c", "the line of sight off square to the trunnion axis",
     &FieldPracticeTS::SwitchCollimation, [](const field::FieldSession& s) { return s.errorsInForce().collimation; }},
    {"VerticalIndex", "VERTICAL INDEX i", "the vertical circle's zero off the zenith",
     &FieldPracticeTS::SwitchVerticalIndex,
     [](const field::FieldSession& s) { return s.errorsInForce().verticalIndex; }},
    {"Centring", "CENTRING", "the instrument set up off the station mark", &FieldPracticeTS::SwitchCentring,
     [](const field::FieldSession& s) { return s.errorsInForce().centring; }},
    {"PrismConstant", "PRISM CONSTANT", "the instrument set to a wrong constant", &FieldPracticeTS::SwitchPrismConstant,
     [](const field::FieldSession& s) { return s.errorsInForce().prismConstant; }},
    {"TargetHeight", "POLE HEIGHT", "the pole's height mark read wrong", &FieldPracticeTS::SwitchTargetHeight,
     [](const field::FieldSession& s) { return s.errorsInForce().targetHeight; }},
    {"Compensator", "COMPENSATOR", "takes up the tilt left by levelling", &FieldPracticeTS::Compensator,
     [](const field::FieldSession& s) { return s.compensator() == Compensator::On; }},
    {"EarthCorrection", "EARTH AND REFRACTION", "heights corrected for curvature and refraction",
     &FieldPracticeTS::SwitchEarthCorrection,
     [](const field::FieldSession& s) { return s.earthCorrection() == EarthCorrection::On; }},
}};

bool FieldPracticeTS::onPackTask() const {
    const field::FieldSession& session = fieldSession();
    const field::Assignment& a = field::assignment();
    return a.pack && a.current >= 0 && a.pack->tasks[a.current].task == session.task() &&
           session.site().number ==
               assignments::siteOf(a.pack->tasks[a.current], field::learnerName(engine().preferences()));
}

survey::Tolerances FieldPracticeTS::tolerances() const {
    return onPackTask() ? field::assignment().pack->tolerances : field::readTolerances(engine().preferences());
}

void FieldPracticeTS::OpenSettings() { show(Page::Settings); }
void FieldPracticeTS::CloseSettings() { show(Page::Tasks); }

void FieldPracticeTS::ResetTolerances() {
    field::clearTolerances(engine().preferences());
    refreshSettings();
}

void FieldPracticeTS::StepTolerance(std::size_t index, int by) {
    if (index >= field::kToleranceSettings.size()) return;
    const field::ToleranceSetting& setting = field::kToleranceSettings[index];
    Preferences& prefs = engine().preferences();
    int now = static_cast<int>(std::lround(field::readTolerances(prefs).*setting.figure));
    field::writeTolerance(prefs, setting, now + by);
    refreshSettings();
}

void FieldPracticeTS::refreshSettings() {
    survey::Tolerances t = field::readTolerances(engine().preferences());
    survey::Tolerances defaults;
    for (std::size_t k = 0; k < field::kToleranceSettings.size(); ++k) {
        const field::ToleranceSetting& setting = field::kToleranceSettings[k];
        double value = t.*setting.figure;
        std::string unit = setting.unit;
        std::string text = std::to_string(static_cast<int>(std::lround(value))) + (unit == "\u2033" ? "" : " ") + unit;
        if (value != defaults.*setting.figure) text += " *";
        if (ToleranceTexts[k] && ToleranceTexts[k]->text() != text) ToleranceTexts[k]->setText(text);
    }
}

void FieldPracticeTS::OpenInstrument() {
    if (m_page == Page::Task) show(Page::Instrument);
}

void FieldPracticeTS::CloseInstrument() {
    if (m_page == Page::Instrument) show(Page::Task);
}

void FieldPracticeTS::refreshInstrument() {
    const field::FieldSession& session = fieldSession();
    for (std::size_t k = 0; k < kInstrumentSwitches.size(); ++k) {
        if (!SwitchTexts[k]) continue;
        bool on = kInstrumentSwitches[k].on(session);
        SwitchTexts[k]->setText(on ? "ON" : "OFF");
        // The key lights green while its switch is on.
        if (Object* key = SwitchTexts[k]->object().parent())
            if (Image* face = key->get<Image>()) face->color = on ? kSwitchOn : kSwitchOff;
    }
}

void FieldPracticeTS::spinScrews(double horizontal, double vertical) {
    m_horizontalSpin += horizontal * kKnobPerDegree;
    m_verticalSpin += vertical * kKnobPerDegree;
    // The knobs stand turned a quarter about y, their axes along their local x.
    auto place = [](Object* knob, double spin) {
        if (knob)
            knob->transform.localRotation = angleAxis(90.0f, kAxisY) *
                                            angleAxis(static_cast<float>(std::fmod(spin, 360.0)), kAxisX);
    };
    place(HorizontalScrew, m_horizontalSpin);
    place(VerticalScrew, m_verticalSpin);
}

}  // namespace survexa
