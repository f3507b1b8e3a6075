#pragma once
// The 3D total station on its tripod, shared by the scenes that show it. Each scene names the
// parts its behaviours refer to; unnamed parts are decoration.
#include <string>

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

}  // namespace survexa
