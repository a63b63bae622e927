/*
 * Shows a one-time hint by darkening the menu around one button and handing the tap on to a
 * callback. The constructor builds the hidden layer once; Show fills and places it, and a click on
 * the hole runs OnTargetClick, which stores the hint as passed, hides the layer and then runs the
 * callback. m_active ties the steps together: it blocks a second hint, and tells Hide and the
 * destructor whether the cats' input has to be switched on again.
 */
#include "ui/tutorial_ui.h"

#include <algorithm>

#include "cats/cat_swipe_control.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

constexpr Color kCoverColor{0.05f, 0.03f, 0.1f, 0.85f};
// Limits for each side of the hole. A target 40 wide would get 40 + 50 = 90 and is raised to 128.
constexpr float kMinHole = 128;
constexpr float kMaxHole = 1024;

}  // namespace

// Keeps the Subscription type out of the header, which then needs no event header.
struct TutorialUI::Clicks {
    Subscription hole;
};

TutorialUI::TutorialUI(Engine& engine) : m_engine(engine), m_clicks(std::make_unique<Clicks>()) {
    UiSystem* system = UiSystem::Of(engine);
    if (!system) return;
    m_canvas = std::make_unique<UiCanvas>(*system, "tutorial", kSortOrder);
    // Four dark panes around the hole: the button under it shows as it is.
    for (UiImage*& pane : m_cover) {
        pane = &m_canvas->Add<UiImage>("tutorial/cover", "", kCoverColor);
        pane->raycastTarget = true;  // only the hole reaches the menu
    }
    UiButton& hole = m_canvas->Add<UiButton>("tutorial/hole");
    hole.pressEffect = false;
    UiImage& ring = hole.Add<UiImage>("", "art/ui/rounded_rect", Color::FromHex(0xFFD54A, 0.35f));
    ring.rect = UiRectTransform::Stretch();
    m_clicks->hole = hole.OnClick.Subscribe([this] { OnTargetClick(); });
    m_hole = &hole;
    m_message = &m_canvas->Add<UiText>("tutorial/message", "", 64);
    m_message->font = UiText::kBoldFont;
    m_message->color = Color::FromHex(0xFFF3C4);
    m_message->rect.sizeDelta = {700, 200};
    m_canvas->SetActive(false);
}

TutorialUI::~TutorialUI() {
    if (m_active) CatSwipeControl::isEnabled = true;
    // The click handler captures this, so it is dropped before the canvas that owns the button.
    m_clicks.reset();
    m_canvas.reset();
}

std::string_view TutorialUI::Name(TutorialID id) {
    switch (id) {
        case TutorialID::Skins: return "Skins";
        case TutorialID::Songs: return "Songs";
        default: return "None";
    }
}

bool TutorialUI::IsTutorialPassed(const KeyValueStore& store, TutorialID id) {
    // A key such as "Tutorial_Skins" that was never stored reads as 0, so the hint still counts as
    // new.
    return store.GetInt(std::string(KEY_TUTORIAL) + std::string(Name(id)), 0) == 1;
}

void TutorialUI::Show(TutorialID id, const UiNode& target, std::function<void()> onClick, std::string message,
                      MessagePosition position) {
    // HasStore is asked before Store is used. Without a store no hint shows at all.
    if (m_active || !m_engine.HasStore() || IsTutorialPassed(m_engine.Store(), id)) return;
    if (!m_canvas) {
        GameSystem::Log("TutorialUI: no UI system; the hint '" + std::string(Name(id)) + "' cannot show", LogLevel::Warning);
        return;
    }
    m_currentId = id;
    m_active = true;
    m_onClick = std::move(onClick);
    CatSwipeControl::isEnabled = false;
    m_message->text = std::move(message);
    m_canvas->SetActive(true);
    Place(target, position);
    // Enter (or the pad's A) taps the hole: the ring shows where it is.
    if (UiSystem* system = m_canvas->System()) system->SetFocus(m_hole, true);
}

void TutorialUI::Place(const UiNode& target, MessagePosition position) {
    UiSystem* system = m_canvas->System();
    // Brings the layout up to date first, because the two rectangles read below come from it.
    if (system) system->Layout();
    const Rect screen = m_canvas->LayoutRect();
    const Rect t = target.CanvasRect();
    const float w = std::clamp(t.width + margin, kMinHole, kMaxHole);
    const float h = std::clamp(t.height + margin, kMinHole, kMaxHole);
    // The target's centre, measured from the layer's lower left corner.
    const Vec2 p{t.x + t.width / 2 - screen.x, t.y + t.height / 2 - screen.y};
    const auto at = [](Vec2 lowerLeft, Vec2 size) {
        UiRectTransform rect = UiRectTransform::At({0, 0}, lowerLeft, size, {0, 0});
        return rect;
    };
    const float left = p.x - w / 2, right = p.x + w / 2, bottom = p.y - h / 2, top = p.y + h / 2;
    m_hole->rect = at({left, bottom}, {w, h});
    // The panes above and below take the full width and the side ones only the hole's height, so
    // they never overlap. A hole that reaches past an edge would give a negative size: with left =
    // -65 the left pane gets width 0.
    m_cover[0]->rect = at({0, 0}, {screen.width, std::max(0.0f, bottom)});                       // below
    m_cover[1]->rect = at({0, top}, {screen.width, std::max(0.0f, screen.height - top)});        // above
    m_cover[2]->rect = at({0, bottom}, {std::max(0.0f, left), h});                              // left
    m_cover[3]->rect = at({right, bottom}, {std::max(0.0f, screen.width - right), h});          // right
    const Vec2 half = m_message->rect.sizeDelta * 0.5f;
    Vec2 centre{screen.width / 2, screen.height / 2};
    // Takes the margin off again, so the message gap counts from the target's own edge: a 200 wide
    // target has a 250 wide hole and hx = 100. A clamped hole gives a different figure.
    const float hx = (w - margin) / 2, hy = (h - margin) / 2;
    switch (position) {
        // The upper messages are pulled back over the target by 0.3 of their half width: with hx =
        // 100 the centre is at p.x - 100 - 100 + 105 = p.x - 95. The lower ones have no such pull.
        case MessagePosition::TopLeft: centre = {p.x - hx - messageGap + half.x * 0.3f, p.y + hy + half.y + messageGap}; break;
        case MessagePosition::TopRight: centre = {p.x + hx + messageGap - half.x * 0.3f, p.y + hy + half.y + messageGap}; break;
        case MessagePosition::BottomLeft: centre = {p.x - hx - messageGap, p.y - hy - half.y - messageGap}; break;
        case MessagePosition::BottomRight: centre = {p.x + hx + messageGap, p.y - hy - half.y - messageGap}; break;
        case MessagePosition::ScreenCenter: break;
    }
    // Kept on the screen whatever the button's place.
    centre.x = std::clamp(centre.x, half.x, screen.width - half.x);
    // With half the message at 350 x 100, the clamp bounds keep their order only on a layer of at
    // least 700 x 200.
    centre.y = std::clamp(centre.y, half.y, screen.height - half.y);
    m_message->rect = UiRectTransform::At({0, 0}, centre, m_message->rect.sizeDelta);
}

void TutorialUI::OnTargetClick() {
    if (!m_active) return;
    if (m_engine.HasStore()) {
        m_engine.Store().SetInt(std::string(KEY_TUTORIAL) + std::string(Name(m_currentId)), 1);
        m_engine.Store().Save();
    }
    // Moved to a local because Hide clears the member. The callback runs last, with m_active
    // already false, so it may show the next hint itself.
    std::function<void()> onClick = std::move(m_onClick);
    m_onClick = nullptr;
    Hide();
    if (onClick) onClick();
}

void TutorialUI::Hide() {
    // Hiding when no hint is up leaves the input flag as others have set it.
    if (m_active) CatSwipeControl::isEnabled = true;
    m_active = false;
    m_onClick = nullptr;
    if (m_canvas) m_canvas->SetActive(false);
}

}  // namespace mivo
