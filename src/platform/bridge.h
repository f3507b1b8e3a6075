#pragma once
// The bridge to Android classes: classes by name, constructors, static fields, methods and the
// app's current activity, as the behaviours use them for intents. This build emulates
// android.content.Intent with the real constant values; startActivity goes to a desktop handler.
// Every call is recorded for the snapshot.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace survexa {

struct JavaObject {
    int id = 0;
    std::string className;
    explicit operator bool() const { return id != 0; }
};

using JavaValue = std::variant<std::monostate, bool, int, std::string, std::vector<std::string>, JavaObject>;

// What an emulated intent holds.
struct IntentData {
    std::string action;
    std::string type;
    std::map<std::string, JavaValue> extras;
    // For a chooser: the title and the intent chosen from.
    std::string chooserTitle;
    int chosenIntent = 0;
};

struct BridgeCall {
    std::string call;
    nlohmann::json args;
};

class AndroidBridge {
public:
    using ActivityHandler = std::function<void(const IntentData& intent)>;

    JavaObject findClass(const std::string& name);
    std::string getStaticString(const JavaObject& cls, const std::string& field) const;
    JavaObject newObject(const std::string& className);
    JavaValue call(const JavaObject& target, const std::string& method, const std::vector<JavaValue>& args);
    JavaValue callStatic(const JavaObject& cls, const std::string& method, const std::vector<JavaValue>& args);
    JavaObject currentActivity();

    // The desktop stand-in for the system's activity start.
    void setActivityHandler(ActivityHandler handler) { m_handler = std::move(handler); }
    const IntentData* intent(int id) const;

    std::vector<BridgeCall> takeCalls();
    const std::vector<BridgeCall>& calls() const { return m_calls; }
    static nlohmann::json toJson(const JavaValue& value);

private:
    void record(const std::string& call, const std::vector<JavaValue>& args);

    std::map<int, IntentData> m_intents;
    std::map<int, std::string> m_classes;
    std::vector<BridgeCall> m_calls;
    ActivityHandler m_handler;
    int m_nextId = 1;
    int m_activity = 0;
};

}  // namespace survexa
