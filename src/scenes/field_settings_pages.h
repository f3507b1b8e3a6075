#pragma once
// The field practice scene's settings: a SETTINGS button on the task list opening the tolerances
// page, and the instrument sheet over the task page with its switches.
#include "field_practice/field_practice.h"
#include "platform/scene.h"

namespace survexa {

// `ui` is the scene's canvas, `list` the task list; both pages stand below the header.
void buildFieldSettingsPage(Object& ui, Object& list, FieldPracticeTS& field, float headerHeight);
void buildInstrumentSheet(Object& ui, FieldPracticeTS& field, float headerHeight);

}  // namespace survexa
