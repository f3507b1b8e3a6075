#pragma once
// A scene: the root objects of one loaded scene, their names, and the materials and meshes
// the scene supplies. Exactly one scene is loaded at a time; objects kept across loads live in
// the engine's persistent scene.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace survexa {

class Engine;
struct Material;
struct AudioClip;
struct Mesh;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const { return m_engine; }

    Object& create(std::string name);
    const std::vector<std::unique_ptr<Object>>& roots() const { return m_roots; }

    // The live object of that name, or null.
    Object* find(const std::string& name) const;
    // For scene builders: the object must exist ("Scene::require(): no object named X").
    Object& require(const std::string& name) const;

    template <class T>
    T& require(const std::string& name) const {
        T* component = require(name).get<T>();
        if (!component) missingComponent(name);
        return *component;
    }

    // Materials are shared by the renderers of the scene and live as long as it.
    Material& material(const std::string& name);
    Material* findMaterial(const std::string& name) const;
    const std::vector<std::unique_ptr<Material>>& materials() const { return m_materials; }

    // Sound clips of the scene, by name ("button", "welcome", "key", "page", "select", "scene").
    const AudioClip* clip(const std::string& name);

    // Visits every object, roots in order, parents before children.
    template <class F>
    void visit(F&& f) const {
        for (size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->visit(f);
    }

    // Used by Object: names are unique within a scene.
    void registerName(Object& object);
    void unregisterSubtree(Object& object);

    // Moves a root object in or out (objects kept across scene loads).
    std::unique_ptr<Object> detachRoot(Object& object);
    void adoptRoot(std::unique_ptr<Object> object);
    // Removes destroyed objects for good.
    void collectDestroyed();

private:
    [[noreturn]] void missingComponent(const std::string& name) const;

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<Object>> m_roots;
    std::unordered_map<std::string, Object*> m_names;
    std::vector<std::unique_ptr<Material>> m_materials;
    std::vector<std::unique_ptr<AudioClip>> m_clips;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace survexa
