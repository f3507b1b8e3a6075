#pragma once
// Scene objects: a tree of named objects, each with an own active flag, a transform and a list
// of components. A parent owns its children and its components; destroying an object destroys
// its subtree (deferred to the end of the frame, see Engine).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace survexa {

class Animator;
class Behaviour;
class Engine;
class Object;
class Scene;

// Base of everything that can be attached to an object.
class Component {
public:
    virtual ~Component() = default;
    Object& object() const { return *m_object; }
    Engine& engine() const;

private:
    friend class Object;
    // Called once the component belongs to its object; does nothing unless a kind of component
    // needs to make itself known (a button to the UI system).
    virtual void attached() {}
    Object* m_object = nullptr;
};

// Position, rotation and scale relative to the parent; world values are derived.
class Transform {
public:
    explicit Transform(Object& owner) : m_owner(owner) {}

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    void setWorldPosition(const Vec3& position);
    void setWorldRotation(const Quat& rotation);

    // Turns the object about one of its own axes by `degrees`.
    void rotateLocal(const Vec3& axis, float degrees);

private:
    Object& m_owner;
};

class Object {
public:
    Object(std::string name, Object* parent);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    Object* parent() const { return m_parent; }
    Scene* scene() const { return m_scene; }
    const std::vector<std::unique_ptr<Object>>& children() const { return m_children; }

    Transform transform{*this};

    // Own flag; an object is visible when it and all its parents are active.
    bool activeSelf() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool visible() const;
    // Marked for destruction at the end of the frame: no longer counts as part of the scene.
    bool destroyed() const;
    // Its own mark only (destroyed() also looks at the parents).
    bool destroyedSelf() const { return m_destroyed; }

    // Which cameras draw it (a camera draws the layers in its mask).
    int layer = 0;

    Object& addChild(std::string name);

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* get() const {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }

    template <class T>
    void collect(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // The behaviours among the components, in the order attached, and the first animator: kept
    // as they are attached, so that the frame loop finds them without a type test per component.
    const std::vector<Behaviour*>& behaviours() const { return m_behaviours; }
    Animator* animator() const { return m_animator; }

    // Finds a descendant (or this object) by name, depth first.
    Object* findDescendant(const std::string& name);

    // Visits this object and every descendant, parents before children.
    template <class F>
    void visit(F&& f) {
        f(*this);
        for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->visit(f);
    }

private:
    friend class Scene;
    friend class Engine;
    void attach(std::unique_ptr<Component> component);
    void setScene(Scene* scene);

    std::string m_name;
    Object* m_parent = nullptr;
    Scene* m_scene = nullptr;
    bool m_active = true;
    bool m_destroyed = false;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<Behaviour*> m_behaviours;
    Animator* m_animator = nullptr;
};

}  // namespace survexa
