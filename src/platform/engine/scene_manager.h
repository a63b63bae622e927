#pragma once
// Scenes by name or index. Scenes are built by code: each registered builder
// creates the scene's objects. A load requested during a frame happens at the end
// of that frame: the objects not kept across loads are destroyed, the builder runs
// (the new objects wake and enable), then SceneLoaded is raised, before any Start.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace mivo {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    // Scenes get their index in the order they are registered.
    void Register(std::string name, Builder builder);

    // Requests a load; false (with a log line) for an unknown scene.
    bool LoadScene(const std::string& name);
    bool LoadScene(int index);
    bool LoadPending() const { return m_pending >= 0; }

    const std::string& ActiveSceneName() const { return m_activeName; }
    int ActiveSceneIndex() const { return m_activeIndex; }
    int SceneCount() const { return static_cast<int>(m_scenes.size()); }

    // Raised after a scene is built, with its name.
    Event<const std::string&> SceneLoaded;

    // Called by the Engine at the end of the frame.
    void CommitPendingLoad(World& world);

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> m_scenes;
    int m_pending = -1;
    int m_activeIndex = -1;
    std::string m_activeName;
};

}  // namespace mivo
