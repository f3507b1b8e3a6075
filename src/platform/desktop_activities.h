#pragma once
// What starting an Android activity does when the app runs on a desktop: the two intents the
// app sends become mailto links, opened like any other link.
//   - a mail to the makers (action SEND with recipients and a subject): "mailto:" the recipients,
//     with the subject;
//   - a text shared through the chooser (action SEND with a text): a new mail with that text as
//     its body and no recipient, so the learner picks whom to send it to, as the phone's chooser
//     would let them pick an app.
#include <string>

namespace survexa {

class Engine;
struct IntentData;
class AndroidBridge;

// The mailto link for a started intent (a chooser is looked through to its intent), or empty
// for an intent that has no desktop equivalent.
std::string desktopLinkFor(const AndroidBridge& bridge, const IntentData& intent);

// Percent-encodes everything but the unreserved characters and those in `keep` (for mailto
// fields).
std::string percentEncode(const std::string& text, const std::string& keep = {});

// Installs the handler on the engine's bridge: the link goes through Application::openLink.
void installDesktopActivities(Engine& engine);

}  // namespace survexa
