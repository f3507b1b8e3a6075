/*
 * Keeps a tree of named objects and works out where they stand in the world. World transforms are
 * computed afresh on every call by walking the parent pointers to the root, so nothing cached can
 * go stale. Visibility and destruction use the same walk, so a flag set on an ancestor covers its
 * whole subtree.
 */
#include "platform/object.h"

#include <cassert>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/scene.h"

namespace survexa {

Engine& Component::engine() const {
    assert(m_object && m_object->scene() && "Component::engine(): not attached to a scene");
    return m_object->scene()->engine();
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::worldMatrix() const {
    Mat4 m = localMatrix();
    // Each parent multiplies on the left, so its transform applies after the child's: a child at x
    // 3 under a root at x 1 with scale 2 lands at 7.
    for (Object* p = m_owner.parent(); p; p = p->parent()) m = p->transform.localMatrix() * m;
    return m;
}

Vec3 Transform::worldPosition() const {
    Object* parent = m_owner.parent();
    if (!parent) return localPosition;
    return Vec3(parent->transform.worldMatrix() * Vec4(localPosition, 1.0f));
}

Quat Transform::worldRotation() const {
    Quat q = localRotation;
    // Only rotations are combined; the scale of an ancestor, even a negative one, has no effect
    // here.
    for (Object* p = m_owner.parent(); p; p = p->parent()) q = p->transform.localRotation * q;
    return q;
}

void Transform::setWorldPosition(const Vec3& position) {
    Object* parent = m_owner.parent();
    if (!parent) {
        localPosition = position;
        return;
    }
    localPosition = Vec3(glm::inverse(parent->transform.worldMatrix()) * Vec4(position, 1.0f));
}

void Transform::setWorldRotation(const Quat& rotation) {
    Object* parent = m_owner.parent();
    localRotation = parent ? glm::inverse(parent->transform.worldRotation()) * rotation : rotation;
}

void Transform::rotateLocal(const Vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axes, and normalizing keeps rounding
    // errors from building up over many small turns.
    localRotation = glm::normalize(localRotation * angleAxis(degrees, axis));
}

Object::Object(std::string name, Object* parent) : m_name(std::move(name)), m_parent(parent) {
    if (parent) m_scene = parent->m_scene;
}

Object::~Object() = default;

bool Object::visible() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_active || o->m_destroyed) return false;
    return true;
}

bool Object::destroyed() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (o->m_destroyed) return true;
    return false;
}

Object& Object::addChild(std::string name) {
    m_children.push_back(std::make_unique<Object>(std::move(name), this));
    Object& child = *m_children.back();
    child.m_scene = m_scene;
    if (m_scene) m_scene->registerName(child);
    return child;
}

void Object::attach(std::unique_ptr<Component> component) {
    component->m_object = this;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) m_behaviours.push_back(behaviour);
    if (!m_animator) m_animator = dynamic_cast<Animator*>(component.get());
    // The reference is taken before the move empties the pointer. attached() runs last, when the
    // component already has its object and its place in the lists.
    Component& added = *component;
    m_components.push_back(std::move(component));
    added.attached();
}

void Object::setScene(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->setScene(scene);
}

Object* Object::findDescendant(const std::string& name) {
    if (m_name == name && !m_destroyed) return this;
    for (auto& child : m_children)
        if (Object* found = child->findDescendant(name)) return found;
    return nullptr;
}

}  // namespace survexa
