#pragma once
// The learner's name typed on the task list under a teacher's pack, when no name is known yet:
// the keyboard's edits onto the name, held to what a results file takes (UTF-8, at most 80
// bytes, no control characters), and the page that shows it. A confirmed name goes to the
// preferences ("Assignments.LearnerName") and into the results; it is kept nowhere else.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/result.h"

namespace survexa {

class Text;

namespace field {

// The name being typed. An edit is taken whole or refused whole.
class NameEntry {
public:
    enum class Outcome { Changed, Refused, Submitted, Unchanged };
    Outcome apply(const TextEdit& edit);
    const std::string& text() const { return m_text; }
    // Why the last refused edit was refused ("" after one that was taken).
    const std::string& refusal() const { return m_refusal; }
    // The name as it would be kept, or why not ("Type your name first").
    Status confirmable() const;

private:
    std::string m_text;
    std::string m_refusal;
};

}  // namespace field

class LearnerNameTS : public Behaviour {
public:
    LearnerNameTS();

    Object* Panel = nullptr;        // over the teacher's tasks while the name is unknown
    Text* NameText = nullptr;       // the name so far, with a caret
    Text* NoteText = nullptr;       // what the name is for, or why a keystroke was refused
    std::function<void()> OnNamed;  // the task list shows the pack's tasks for the name

    // Handlers (the page's keys; `call` reaches them too).
    void NameErase();
    void NameConfirm();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    bool wanted() const;  // a pack is open and no name is known
    void refresh();

    field::NameEntry m_entry;
};

}  // namespace survexa
