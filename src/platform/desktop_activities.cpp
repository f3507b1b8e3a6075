/*
 * Turns a started Android intent into a mailto link and passes it to the application. The handler
 * set on the bridge calls desktopLinkFor, which reads the intent's extras and joins the encoded
 * recipients, subject and text. An empty string means there is no link, and the handler then logs
 * a warning instead of opening one.
 */
#include "platform/desktop_activities.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bridge.h"
#include "platform/engine.h"

namespace survexa {
namespace {
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraEmail = "android.intent.extra.EMAIL";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";

// Null when the key is absent or its value is not a single string. The pointer aims into `intent`,
// so it lasts no longer than that.
const std::string* stringExtra(const IntentData& intent, const char* key) {
    auto it = intent.extras.find(key);
    return it == intent.extras.end() ? nullptr : std::get_if<std::string>(&it->second);
}
}  // namespace

std::string percentEncode(const std::string& text, const std::string& keep) {
    std::string out;
    // The unsigned type keeps bytes above 127 at two hex digits; a negative char would be widened
    // and print more.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || keep.find(static_cast<char>(c)) != std::string::npos;
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

std::string desktopLinkFor(const AndroidBridge& bridge, const IntentData& started) {
    const IntentData* intent = &started;
    // The lookup can give null, which the next line tests before use.
    if (started.chosenIntent != 0) intent = bridge.intent(started.chosenIntent);
    if (!intent || intent->action != kActionSend) return {};

    std::vector<std::string> recipients;
    if (auto it = intent->extras.find(kExtraEmail); it != intent->extras.end()) {
        if (const auto* list = std::get_if<std::vector<std::string>>(&it->second)) recipients = *list;
        else if (const auto* one = std::get_if<std::string>(&it->second)) recipients = {*one};
    }
    std::string link = "mailto:";
    // Commas are joined in after encoding, so they separate addresses, while a comma inside an
    // address becomes %2C.
    for (size_t i = 0; i < recipients.size(); ++i) link += (i ? "," : "") + percentEncode(recipients[i], "@");
    std::string query;
    if (const std::string* subject = stringExtra(*intent, kExtraSubject)) query += "subject=" + percentEncode(*subject);
    if (const std::string* body = stringExtra(*intent, kExtraText))
        query += (query.empty() ? "" : "&") + std::string("body=") + percentEncode(*body);
    if (recipients.empty() && query.empty()) return {};
    if (!query.empty()) link += "?" + query;
    return link;
}

void installDesktopActivities(Engine& engine) {
    AndroidBridge& bridge = engine.bridge();
    // Both captures are references: the engine, which owns the bridge, must outlive the handler.
    bridge.setActivityHandler([&engine, &bridge](const IntentData& intent) {
        std::string link = desktopLinkFor(bridge, intent);
        if (link.empty()) engine.log().warning("no desktop equivalent for the started activity");
        else engine.application().openLink(link);
    });
}

}  // namespace survexa
