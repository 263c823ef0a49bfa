// Builds the authored scene from content/scene/*.json. The scene file lists objects (a tree of
// names, transforms, widgets and components); component keys are the declared field names, and
// references to objects are "/"-separated name paths ("Kitchen/Donut/Fryer1", or "./Child" from
// the component's own object). Bad content stops loading with one message naming the file, the
// JSON path and what was expected; nothing of the bad scene is left behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Component;
class Scene;

// The component classes content may name; the engine's own (audio channels) are always there.
class ComponentRegistry {
public:
    ComponentRegistry();
    template <class T>
    void Add() {
        factories_[T::kTypeName] = [] { return std::unique_ptr<Component>(new T()); };
    }
    // A manager: the whole game needs exactly one, with every object and component reference set
    // but those named optional (set while the game runs, or not needed).
    template <class T>
    void AddManager(std::vector<std::string> optional = {}) {
        Add<T>();
        managers_.push_back({T::kTypeName, std::move(optional)});
    }
    std::unique_ptr<Component> Create(const std::string& type) const;
    bool Has(const std::string& type) const { return factories_.count(type) != 0; }

    struct Manager {
        std::string type;
        std::vector<std::string> optional;
    };
    const std::vector<Manager>& managers() const { return managers_; }

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
    std::vector<Manager> managers_;
};

class SceneContent {
public:
    // Reads and checks the JSON files of contentDir/scene (main.json and what it includes).
    bool Read(const std::string& contentDir, std::string& error);
    // Builds the read content into scene (appending roots); false with a message on bad content,
    // and then the scene holds none of it. For the whole game it also checks that each manager is
    // there once with its references, and each component's own rules (Component::CheckContent).
    enum class Scope { Pieces, WholeGame };
    bool Build(Scene& scene, const ComponentRegistry& registry, std::string& error,
               Scope scope = Scope::Pieces) const;

    struct Data;
    SceneContent();
    ~SceneContent();

private:
    std::unique_ptr<Data> data_;
};
