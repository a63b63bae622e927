/*
 * Keeps the builders in a list whose positions are the scene indexes, and splits a load in two:
 * LoadScene only stores the wanted index, and CommitPendingLoad later swaps the objects and raises
 * SceneLoaded.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {

void SceneManager::Register(std::string name, Builder builder) {
    for (Entry& e : m_scenes) {
        if (e.name == name) {
            // A repeated name gets the new builder but keeps its index, so indexes already handed
            // out stay valid.
            e.builder = std::move(builder);
            return;
        }
    }
    m_scenes.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::LoadScene(const std::string& name) {
    for (std::size_t i = 0; i < m_scenes.size(); ++i) {
        if (m_scenes[i].name == name) return LoadScene(static_cast<int>(i));
    }
    PlatformLog::Error("SceneManager: no scene named '" + name + "'");
    return false;
}

bool SceneManager::LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        PlatformLog::Error("SceneManager: no scene with index " + std::to_string(index));
        return false;
    }
    // A later request before the commit replaces this one.
    m_pending = index;
    return true;
}

void SceneManager::CommitPendingLoad(World& world) {
    if (m_pending < 0) return;
    const int index = m_pending;
    // Cleared before the builder and the listeners run, so a load they request stays pending until
    // the next commit.
    m_pending = -1;
    world.DestroySceneObjects();
    m_activeIndex = index;
    m_activeName = m_scenes[index].name;
    if (m_scenes[index].builder) m_scenes[index].builder(world);
    world.CommitCreated();
    // Copy: a listener may load another scene, which is fine, but must not change
    // the name this raise reports.
    const std::string name = m_activeName;
    SceneLoaded.Raise(name);
}

}  // namespace mivo
