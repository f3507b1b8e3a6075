/*
 * Owns a scene's root objects, materials and clips, and keeps an index from name to object beside
 * them. Objects enter through create or adoptRoot, which register names, and leave through
 * detachRoot or collectDestroyed, which unregister the whole subtree while it is still alive. The
 * index holds plain pointers, so an entry must not outlive its object.
 */
#include "platform/scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio.h"
#include "platform/rendering.h"

namespace survexa {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Scene::~Scene() {
    // Objects go before the materials their renderers point at.
    m_names.clear();
    m_roots.clear();
}

Object& Scene::create(std::string name) {
    auto object = std::make_unique<Object>(std::move(name), nullptr);
    object->setScene(this);
    // Registering first means that a duplicate name throws before m_roots changes; the unique_ptr
    // then frees the new object.
    registerName(*object);
    m_roots.push_back(std::move(object));
    return *m_roots.back();
}

void Scene::registerName(Object& object) {
    if (object.name().empty()) return;
    auto [it, inserted] = m_names.emplace(object.name(), &object);
    if (!inserted && it->second != &object) {
        // A destroyed object can keep its entry until collectDestroyed runs, so its name may be
        // taken over at once; a live holder throws.
        if (!it->second->destroyed())
            throw std::logic_error("Scene::create(): a second object named " + object.name() + " in scene " + m_name);
        it->second = &object;
    }
}

void Scene::unregisterSubtree(Object& object) {
    object.visit([this](Object& o) {
        auto it = m_names.find(o.name());
        // The entry may already belong to a newer object of the same name, so only a pointer to
        // this one is erased.
        if (it != m_names.end() && it->second == &o) m_names.erase(it);
    });
}

Object* Scene::find(const std::string& name) const {
    auto it = m_names.find(name);
    if (it == m_names.end() || it->second->destroyed()) return nullptr;
    return it->second;
}

Object& Scene::require(const std::string& name) const {
    Object* object = find(name);
    if (!object) throw std::logic_error("Scene::require(): no object named " + name + " in scene " + m_name);
    return *object;
}

void Scene::missingComponent(const std::string& name) const {
    throw std::logic_error("Scene::require(): object " + name + " lacks the component asked for");
}

Material& Scene::material(const std::string& name) {
    if (Material* existing = findMaterial(name)) return *existing;
    // Each material has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    m_materials.push_back(std::make_unique<Material>());
    m_materials.back()->name = name;
    return *m_materials.back();
}

Material* Scene::findMaterial(const std::string& name) const {
    for (const auto& m : m_materials)
        if (m->name == name) return m.get();
    return nullptr;
}

const AudioClip* Scene::clip(const std::string& name) {
    for (const auto& c : m_clips)
        if (c->name == name) return c.get();
    m_clips.push_back(std::make_unique<AudioClip>(AudioClip{name}));
    return m_clips.back().get();
}

std::unique_ptr<Object> Scene::detachRoot(Object& object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == &object; });
    // A child object is not in m_roots and yields null.
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    m_roots.erase(it);
    unregisterSubtree(*owned);
    return owned;
}

void Scene::adoptRoot(std::unique_ptr<Object> object) {
    object->setScene(this);
    Object& ref = *object;
    m_roots.push_back(std::move(object));
    ref.visit([this](Object& o) { registerName(o); });
}

void Scene::collectDestroyed() {
    auto sweep = [this](auto& self, std::vector<std::unique_ptr<Object>>& list) -> void {
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->m_destroyed) {
                // Names of the whole subtree go first, because erasing the object frees its
                // children too; only survivors are searched deeper.
                unregisterSubtree(**it);
                it = list.erase(it);
            } else {
                self(self, (*it)->m_children);
                ++it;
            }
        }
    };
    sweep(sweep, m_roots);
}

}  // namespace survexa
