#pragma once
// The 3D total station on its tripod, shared by the scenes that show it. Each scene names the
// parts its behaviours refer to; unnamed parts are decoration.
#include <string>

#include "platform/rendering.h"
#include "platform/scene.h"

namespace survexa {

struct InstrumentNames {
    std::string root;       // the whole instrument on its tripod
    std::string upperBody;  // the alidade that turns horizontally
    std::string body;       // the standards with the display
    std::string telescope;
    std::string focusScrew;              // optical focus knob (turns about its local z)
    std::string pitchScrew;              // crosshair focus knob at the eyepiece (turns about its local y)
    std::string horizontalScrew;         // horizontal motion screw (turns about its local x)
    std::string verticalScrew;           // vertical motion screw (turns about its local x)
    std::string bubble;                  // the circular bubble vial: its bubble
    std::string bubble2;                 // and its ring
    std::string level;                   // laser plummet
    std::string gunSight;                // collimator on the telescope
    std::string screwA, screwB, screwT;  // foot screws (turn about their local z)
};

struct InstrumentParts {
    Object* root = nullptr;
    Object* upperBody = nullptr;
    Object* body = nullptr;
    Object* telescope = nullptr;
    Object* focusScrew = nullptr;
    Object* pitchScrew = nullptr;
    Object* horizontalScrew = nullptr;
    Object* verticalScrew = nullptr;
    Object* bubble = nullptr;
    Object* bubble2 = nullptr;
    Object* level = nullptr;
    Object* gunSight = nullptr;
    Object* screwA = nullptr;
    Object* screwB = nullptr;
    Object* screwT = nullptr;
};

// Materials it uses (created in the scene if missing): "Body", "MainBlack", "Glass", "Metal",
// "Tripod", "Display", "Vial".
InstrumentParts buildInstrument(Scene& scene, Object& parent, const InstrumentNames& names, bool withTripod = true);

// The three finishes of the instrument's body and telescope: materials named "Silver", "Gold" and
// "Platinum", each stored as chosen under its name followed by "AL". Three metals that tell apart
// at a glance: a light, cool silver; a warm gold; a darker, greyer platinum with a sharper shine.
struct FinishLook {
    const char* material;
    Color color;
    float specular;
    float shininess;
};
inline constexpr FinishLook kFinishLooks[3] = {
    {"Silver", {0.76f, 0.80f, 0.87f, 1}, 0.9f, 56},
    {"Gold", {0.96f, 0.70f, 0.20f, 1}, 0.9f, 64},
    {"Platinum", {0.50f, 0.50f, 0.52f, 1}, 1.0f, 140},
};
// The three finish materials (created in the scene if missing).
void createFinishMaterials(Scene& scene);
// Puts the stored finish on the named parts: the first of silver, gold and platinum whose
// preference reads "ACTIVE". With none chosen the parts keep their material.
void dressInStoredFinish(Scene& scene, const std::string& body, const std::string& telescope);

}  // namespace survexa
