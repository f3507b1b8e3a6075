#pragma once
// The field practice task list under a teacher's pack, built by its own file: the pack's tasks a
// page at a time, the name page while the learner's name is unknown, and the results' export.
namespace survexa {
class Object;
class FieldPracticeTS;

// Over the task list `list`; the controller object gets the name page's behaviour.
void buildPackPanel(Object& list, Object& controller, FieldPracticeTS& field);
}  // namespace survexa
