#pragma once
// The one-time hints over the home menu: the screen darkens around one button
// (a hole a little larger than it), a message says what it does, and the player
// taps the button through the hole. Each hint is shown once per installation:
// its tap stores 1 under "Tutorial_" + the hint's name and saves the store.
//
//   Show(id, target, onClick, message, position)
//       nothing when that hint is passed or another one shows; otherwise the
//       hint layer shows over `target` and the cats' touch input is switched off.
//   tap on the hole (or Enter: the hole has the keyboard's focus)
//       the hint is passed, `onClick` runs, the hint hides.
//   Hide()  the layer goes, the cats' touch input is back on.
//
// Drawn on its own layer (sort order kSortOrder, under the popups). Node ids:
// "tutorial/hole", "tutorial/message". Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mivo {

class Engine;
class KeyValueStore;
class UiCanvas;
class UiImage;
class UiNode;
class UiText;

enum class TutorialID : int { None = 0, Skins = 1, Songs = 2 };
enum class MessagePosition : int { ScreenCenter = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

class TutorialUI {
public:
    static constexpr const char* KEY_TUTORIAL = "Tutorial_";
    static constexpr int kSortOrder = 900;
    static constexpr float margin = 50;
    static constexpr float messageGap = 100;

    explicit TutorialUI(Engine& engine);
    ~TutorialUI();
    TutorialUI(const TutorialUI&) = delete;
    TutorialUI& operator=(const TutorialUI&) = delete;

    static std::string_view Name(TutorialID id);
    static bool IsTutorialPassed(const KeyValueStore& store, TutorialID id);

    void Show(TutorialID id, const UiNode& target, std::function<void()> onClick, std::string message,
              MessagePosition position);
    void Hide();
    void OnTargetClick();

    bool IsActive() const { return m_active; }
    TutorialID CurrentId() const { return m_currentId; }

private:
    void Place(const UiNode& target, MessagePosition position);

    Engine& m_engine;
    std::unique_ptr<UiCanvas> m_canvas;
    UiImage* m_cover[4] = {};
    UiNode* m_hole = nullptr;
    UiText* m_message = nullptr;
    std::function<void()> m_onClick;
    TutorialID m_currentId = TutorialID::None;
    bool m_active = false;
    struct Clicks;
    std::unique_ptr<Clicks> m_clicks;
};

}  // namespace mivo
