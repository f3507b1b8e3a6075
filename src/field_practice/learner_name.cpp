/*
 * Takes a learner's name from the keyboard and stores it once confirmed. Each update, the page
 * hands the input's edits to NameEntry, which changes the name or notes a refusal, and refresh
 * shows the outcome. Submitting by keyboard or through the handler ends in NameConfirm, which
 * checks the name, saves it, takes back kept results and then calls OnNamed.
 */
#include "field_practice/learner_name.h"

#include "assignments/json_input.h"
#include "assignments/results.h"
#include "field_practice/assignment.h"
#include "field_practice/kept_results.h"
#include "platform/engine.h"
#include "platform/text.h"

namespace survexa {
namespace field {

constexpr const char* kAbout =
    "Type your name as your teacher knows it, then OK. It stays on this device and in "
    "the results you export.";

namespace {

// Only spaces count as blank, and an empty string is blank as well.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

NameEntry::Outcome NameEntry::apply(const TextEdit& edit) {
    switch (edit.kind) {
        case TextEditKind::Submit: return Outcome::Submitted;
        case TextEditKind::Erase: {
            // Nothing to erase leaves an earlier refusal on show.
            if (m_text.empty()) return Outcome::Unchanged;
            // The whole last character: its continuation bytes, then its lead byte.
            while (!m_text.empty() && (static_cast<unsigned char>(m_text.back()) & 0xc0) == 0x80) m_text.pop_back();
            // Drops the lead byte: for "é", stored as C3 A9, the loop above removed A9 and this
            // removes C3.
            if (!m_text.empty()) m_text.pop_back();
            m_refusal.clear();
            return Outcome::Changed;
        }
        case TextEditKind::Text: {
            if (edit.text.empty()) return Outcome::Unchanged;
            // Each edit has to be valid by itself, which keeps the joined name valid too.
            if (!assignments::validUtf8(edit.text)) {
                m_refusal = "Refused: the typed text is not UTF-8.";
                return Outcome::Refused;
            }
            if (assignments::holdsControlCharacter(edit.text)) {
                m_refusal = "Refused: a name holds no control characters.";
                return Outcome::Refused;
            }
            // Counted in bytes, not characters: with a limit of 80, a name of 79 bytes refuses
            // "é", which needs two, and stays as it was.
            if (m_text.size() + edit.text.size() > assignments::kMaxLearnerName) {
                m_refusal = "Refused: a name has at most " + std::to_string(assignments::kMaxLearnerName) + " bytes.";
                return Outcome::Refused;
            }
            m_text += edit.text;
            m_refusal.clear();
            return Outcome::Changed;
        }
    }
    return Outcome::Unchanged;
}

Status NameEntry::confirmable() const {
    if (blank(m_text)) return Failure{"Type your name first."};
    if (Status s = assignments::checkLearnerName(m_text); !s) return Failure{"The name is " + s.error() + "."};
    return {};
}

}  // namespace field

LearnerNameTS::LearnerNameTS() {
    expose({
        SURVEXA_CALLABLE(LearnerNameTS, NameErase),
        SURVEXA_CALLABLE(LearnerNameTS, NameConfirm),
    });
}

bool LearnerNameTS::wanted() const {
    // Turns false as soon as a name is stored, which closes the page and makes a further
    // NameConfirm do nothing.
    return field::assignment().pack && field::learnerName(engine().preferences()).empty();
}

void LearnerNameTS::onStart() { refresh(); }

void LearnerNameTS::onUpdate() {
    // Set before visible() is asked, so that typing follows this update's state.
    if (Panel) Panel->setActive(wanted());
    const bool typing = Panel && Panel->visible();
    Input& input = engine().input();
    input.setTextInputWanted(typing);
    if (!typing) return;
    bool changed = false;
    for (const TextEdit& edit : input.textEdits()) {
        field::NameEntry::Outcome outcome = m_entry.apply(edit);
        if (outcome == field::NameEntry::Outcome::Submitted) {
            NameConfirm();
            // Leaves without refresh(), which would write over the reason NameConfirm may just
            // have shown. Edits after the submit are not applied.
            return;
        }
        // A refusal counts as a change, so that its reason gets shown.
        changed = changed || outcome != field::NameEntry::Outcome::Unchanged;
    }
    if (changed) refresh();
}

void LearnerNameTS::NameErase() {
    m_entry.apply({TextEditKind::Erase, {}});
    refresh();
}

void LearnerNameTS::NameConfirm() {
    if (!wanted()) return;
    if (Status ok = m_entry.confirmable(); !ok) {
        if (NoteText) NoteText->setText(ok.error());
        return;
    }
    Preferences& prefs = engine().preferences();
    prefs.setString(field::kLearnerNameKey, m_entry.text());
    prefs.save();  // the name is what finds the kept results again after a restart
    // Runs before OnNamed, so that the listener finds the results already taken back.
    field::resumeResults(prefs.path(), m_entry.text(), field::assignment(), engine().log());
    if (Panel) Panel->setActive(false);
    engine().input().setTextInputWanted(false);
    if (OnNamed) OnNamed();
}

void LearnerNameTS::refresh() {
    if (NameText) NameText->setText(m_entry.text() + "|");
    // A standing refusal takes the place of the general note until an edit is accepted.
    if (NoteText) NoteText->setText(m_entry.refusal().empty() ? field::kAbout : m_entry.refusal());
}

}  // namespace survexa
