#pragma once
// A template is a recipe for a scene object: copying it into the scene builds a
// fresh object with its components and children, whose Awake and OnEnable run
// only after the whole recipe is built (so values set by the recipe are in place).
// Templates are registered by name so that scene data can refer to them.

#include <functional>
#include <map>
#include <string>

namespace mivo {

class GameObject;

struct Template {
    std::string name;
    // Builds the copy into `root`, which is still inactive while this runs.
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

class TemplateLibrary {
public:
    void Register(Template recipe) { m_templates[recipe.name] = std::move(recipe); }
    // Null when there is no template of that name; callers log with their own context.
    const Template* Find(const std::string& name) const {
        auto it = m_templates.find(name);
        return it == m_templates.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Template> m_templates;
};

}  // namespace mivo
