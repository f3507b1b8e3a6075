#pragma once
// A page may show the landscape screen turned a quarter counterclockwise on an upright window
// (the learner turns the phone, as it is held in landscape-left). The browser then gives touches
// and clicks in the window's frame; while turned, they are turned back as SDL receives them, so
// the host and the engine see them in the screen's own frame.
namespace survexa::render {

void turnInput(bool turned);

}  // namespace survexa::render
