#pragma once
// The parts of the practical scene, each built by its own file, then wired together.
namespace survexa {
class Scene;

void buildPracticalWorld(Scene& scene);       // cameras, instrument, staff, ground
void buildTelescopeView(Scene& scene);        // what the telescope sees: staff, blur, crosshair
void buildInformationCanvas(Scene& scene);    // InfoCanvas with InfoStart, InfoEnd, rate-us panel
void buildControlOverlay(Scene& scene);       // Canvas with the main button and the hints
void buildInstrumentPanel(Scene& scene);      // TSCanvas: display, keys, TS info panel
void buildLevellingView(Scene& scene);        // TiltCanvas: the bubble vial
void buildExerciseControllers(Scene& scene);  // the five exercise controller objects

// Behaviours are attached once every object exists.
void wirePracticalGuidance(Scene& scene);  // walkthrough, main button, sighting, handling
void wireInstrumentPanel(Scene& scene);    // the five exercise controllers, levelling
}  // namespace survexa
