/*
 * Emulates the Android calls that build and start an intent, and records them as JSON. Classes,
 * objects and the activity draw their ids from one counter, and an intent's contents sit in a map
 * under its id, so a JavaObject is only a handle to them. Calls on an intent fill that entry;
 * startActivity on the current activity looks it up and passes it to the handler. A typical order
 * is newObject(), call() for the action and extras, createChooser, currentActivity(), then
 * startActivity.
 */
#include "platform/bridge.h"

namespace survexa {
namespace {
constexpr const char* kIntentClass = "android.content.Intent";
const std::map<std::string, std::string> kIntentStatics{
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    {"EXTRA_EMAIL", "android.intent.extra.EMAIL"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
};
}  // namespace

nlohmann::json AndroidBridge::toJson(const JavaValue& value) {
    struct Visitor {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(int i) const { return i; }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(const std::vector<std::string>& v) const { return v; }
        // An object is written as class name and id, such as "android.content.Intent#2", so a
        // recorded argument can be matched to one object.
        nlohmann::json operator()(const JavaObject& o) const { return o.className + "#" + std::to_string(o.id); }
    };
    return std::visit(Visitor{}, value);
}

void AndroidBridge::record(const std::string& call, const std::vector<JavaValue>& args) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : args) list.push_back(toJson(a));
    m_calls.push_back({call, list});
}

JavaObject AndroidBridge::findClass(const std::string& name) {
    record("class", {name});
    JavaObject cls{m_nextId++, name};
    m_classes[cls.id] = name;
    return cls;
}

std::string AndroidBridge::getStaticString(const JavaObject& cls, const std::string& field) const {
    if (cls.className != kIntentClass) return {};
    auto it = kIntentStatics.find(field);
    return it == kIntentStatics.end() ? std::string() : it->second;
}

JavaObject AndroidBridge::newObject(const std::string& className) {
    record("new", {className});
    JavaObject object{m_nextId++, className};
    if (className == kIntentClass) m_intents[object.id] = IntentData{};
    return object;
}

JavaValue AndroidBridge::call(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args) {
    record(method, args);
    auto it = m_intents.find(target.id);
    if (it != m_intents.end()) {
        IntentData& intent = it->second;
        // The action and type must hold a string, as std::get throws std::bad_variant_access for
        // any other alternative. A call with another argument count changes nothing.
        if (method == "setAction" && args.size() == 1) intent.action = std::get<std::string>(args[0]);
        else if (method == "setType" && args.size() == 1) intent.type = std::get<std::string>(args[0]);
        else if (method == "putExtra" && args.size() == 2) intent.extras[std::get<std::string>(args[0])] = args[1];
        // Every method on an intent returns the intent itself, even one not emulated, so that
        // calls can be chained.
        return target;
    }
    if (target.id == m_activity && method == "startActivity" && args.size() == 1) {
        if (const auto* o = std::get_if<JavaObject>(&args[0]))
            if (const IntentData* started = intent(o->id); started && m_handler) m_handler(*started);
    }
    return {};
}

JavaValue AndroidBridge::callStatic(const JavaObject& cls, const std::string& method,
                                    const std::vector<JavaValue>& args) {
    record(method, args);
    if (cls.className == kIntentClass && method == "createChooser" && args.size() == 2) {
        JavaObject chooser{m_nextId++, kIntentClass};
        IntentData data;
        // The chooser is an intent of its own that refers to the inner one by id: with the inner
        // intent at 2 and the chooser at 3, entry 3 holds chosenIntent 2. A handler reads the
        // action and extras through intent(2).
        if (const auto* inner = std::get_if<JavaObject>(&args[0])) data.chosenIntent = inner->id;
        if (const auto* title = std::get_if<std::string>(&args[1])) data.chooserTitle = *title;
        m_intents[chooser.id] = data;
        return chooser;
    }
    return {};
}

JavaObject AndroidBridge::currentActivity() {
    record("currentActivity", {});
    // Ids start at 1, so 0 means that no activity exists yet; later calls return the same id.
    if (!m_activity) m_activity = m_nextId++;
    return {m_activity, "android.app.Activity"};
}

const IntentData* AndroidBridge::intent(int id) const {
    auto it = m_intents.find(id);
    return it == m_intents.end() ? nullptr : &it->second;
}

std::vector<BridgeCall> AndroidBridge::takeCalls() {
    std::vector<BridgeCall> out;
    out.swap(m_calls);
    return out;
}

}  // namespace survexa
