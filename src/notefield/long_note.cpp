#include "notefield/long_note.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <optional>
#include <string_view>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/long_candy.h"
#include "notefield/long_note_mid_layer.h"
#include "notefield/vfx_floor.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/picture_size.h"
#include "platform/resources/resources.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

using Mode = NoteThemeSO::MidLayerGenerateMode;
using Tuning = GameplaySceneTesterSetting;

// Note art is drawn 128 pixels wide for a note 0.8 world units wide, the size
// of the short notes; every long-note piece keeps that scale.
constexpr float kArtPixelsPerUnit = 160.0f;
// Sizes used when a picture cannot be measured: the shapes the note art comes in.
constexpr Vec2 kPieceFallback{0.8f, 0.8f};  // base and top pieces
constexpr Vec2 kLayerFallback{0.8f, 0.4f};  // middle layers and the line-candy tile
// A song's longest note is a few seconds: more layers than this is a broken
// duration or speed, cut so one note cannot fill the scene with objects.
constexpr int kMaxLayers = 4096;
// Stacked pieces are drawn to overlap their neighbours when their centres are
// this many note widths apart (the art's own layout: its 128 x 64 middle layers
// show about 55 pixels of candy).
constexpr float kArtPitch = 0.35f;
// A sum of frame times meant to reach a time step exactly may fall short of it
// by rounding; it still counts.
constexpr double kStepSlack = 1e-6;
// A candy line without its wrapped ends is drawn this much wider than the
// line-candy tile (0.6 of 0.8 units): a belt of sweet, not a thin stick.
constexpr float kLoneLineWidth = 1.5f;
// Drawing order of the strip and the candy line: under the base and top pieces.
constexpr int kTailOrder = -1;
// The base sits at most this far (note units, 2.5 note widths) from the note's
// chart point: a theme's offset beyond it is a content mistake, and cut to it.
constexpr float kMaxBaseOffset = 2.0f;

std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A count worked out in floating point, as a layer count: NaN and anything
// below `low` give `low`, anything above `high` gives `high` (no int overflow).
int CountWithin(double value, int low, int high) {
    if (!(value >= low)) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

// The theme's base offset, cut into [-kMaxBaseOffset, kMaxBaseOffset] (0 when not
// a number), with one Warning per theme and value.
float BaseOffsetOf(const NoteThemeSO& theme) {
    const float o = theme.baseOffset;
    if (std::isfinite(o) && std::fabs(o) <= kMaxBaseOffset) return o;
    const float used = std::isnan(o) ? 0.0f : std::clamp(o, -kMaxBaseOffset, kMaxBaseOffset);
    static std::set<std::pair<std::string, std::uint32_t>> warned;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &o, sizeof bits);
    if (warned.insert({theme.name, bits}).second) {
        GameSystem::Log("Note theme '" + theme.name + "': baseOffset " + Number(o) + " is outside -" +
                            Number(kMaxBaseOffset) + ".." + Number(kMaxBaseOffset) + "; long notes use " + Number(used),
                        LogLevel::Warning);
    }
    return used;
}

// World size of a note picture, from its art file. Measured once per picture;
// a picture that cannot be measured is reported once and gets `fallback`.
Vec2 ArtSize(Engine& engine, const std::string& picture, Vec2 fallback) {
    if (picture.empty() || !engine.HasResources()) return fallback;
    const Resources& resources = engine.GetResources();
    static std::map<std::string, Vec2> cache;
    const std::string key = resources.Root() + "|" + picture;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::optional<Vec2> pixels = PicturePixelSize(resources, picture);
    Vec2 size = fallback;
    if (pixels) {
        size = *pixels / kArtPixelsPerUnit;
    } else {
        GameSystem::Log("Long note art '" + picture + "' has no size that can be read; drawn " + Number(fallback.x) +
                            " x " + Number(fallback.y),
                        LogLevel::Warning);
    }
    cache[key] = size;
    return size;
}

// The drawn box of a layer object, if it draws anything.
std::optional<Rect> LayerBox(const GameObject& layer) {
    if (const auto* sprite = layer.GetComponent<SpriteRenderer>(); sprite && sprite->Enabled()) {
        return sprite->WorldBounds();
    }
    if (const auto* line = layer.GetComponent<LineRenderer>(); line && line->Enabled()) {
        const std::vector<Vec2> points = line->WorldPoints();
        if (points.empty()) return std::nullopt;
        float left = points[0].x, right = points[0].x, bottom = points[0].y, top = points[0].y;
        for (Vec2 p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        // The strip's width lies across the line; its ends stop at the end points.
        const float half = std::max(std::fabs(line->startWidth), std::fabs(line->endWidth)) / 2;
        if (top - bottom >= right - left) {
            left -= half;
            right += half;
        } else {
            bottom -= half;
            top += half;
        }
        return Rect{left, bottom, right - left, top - bottom};
    }
    return std::nullopt;
}

Rect Union(const Rect& a, const Rect& b) {
    const float left = std::min(a.Left(), b.Left());
    const float bottom = std::min(a.Bottom(), b.Bottom());
    const float right = std::max(a.Right(), b.Right());
    const float top = std::max(a.Top(), b.Top());
    return {left, bottom, right - left, top - bottom};
}

}  // namespace

LongNote::LongNote() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindStarted,
                       [this](float duration, float position) { OnRewindStarted(duration, position); });
}

// --- Building -------------------------------------------------------------------------

int LongNote::CalculateLayerCount(Mode mode, float speed, float duration, float baseHeight, float midHeight) {
    const double v = speed;
    const double length = v * duration;
    const double step = Tuning::LongNoteTimestep();
    const double scale = Tuning::NoteScale();
    double count = 2;
    switch (mode) {
        case Mode::StackingLayers:
            count = std::floor((length - baseHeight - midHeight - offsetLength) / timestepForIcecream + 1);
            break;
        case Mode::Texture:
        case Mode::TextureWithoutBaseLayer:
            // One logic layer per time step of travel.
            if (v > 0 && step > 0 && scale > 0) {
                count = std::trunc(((length - offsetLength) / scale - midHeight) / step / v + 1);
            }
            if (mode == Mode::TextureWithoutBaseLayer) count *= Tuning::StacksPerScoreStep();
            break;
    }
    if (count > kMaxLayers) {
        GameSystem::Log("Long note of " + Number(duration) + " s needs " + Number(static_cast<float>(count)) +
                            " layers; cut to " + std::to_string(kMaxLayers),
                        LogLevel::Warning);
    }
    return CountWithin(count, 2, kMaxLayers);  // 2 also for a NaN from a broken tuning value
}

void LongNote::InitLongNote(float duration, HelperNoteFormat::NoteFormat noteFormat) {
    ClearLayers();
    m_isInitiated = false;
    m_addedOneScoreOnHit = false;
    m_timeInContactWithCat = 0;
    m_savedTimeInContactWithCat = 0;
    m_scoredTimestepCount = 1;
    m_addedScoreOnceWhenTimePassSavedTime = false;
    m_isCoutingTime = false;
    // A pooled object comes back with the contact and floor state of its last note.
    m_isHittingCat = false;
    m_isHittingFloor = false;
    m_recheckPosition = false;
    m_layerHitCallback = nullptr;
    m_catMouth = nullptr;
    m_catMouthAlive.reset();
    m_duration = duration;
    m_noteFormat = noteFormat;
    m_length = MoveSpeed() * duration;
    m_timeStep = Tuning::LongNoteTimestep();
    m_colour = LaneColour();
    m_checkPosition = {GetTransform().Position().x, VFXFloor::contactPointY_LongNote};
    if (!m_theme) {
        GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " has no note theme; nothing to draw",
                        LogLevel::Error);
        return;
    }
    m_midLayerMode = m_theme->midLayerMode;
    m_baseOffset = BaseOffsetOf(*m_theme);
    Engine& engine = GetEngine();
    const Vec2 baseSize = ArtSize(engine, m_theme->BaseLayerSprite(0), kPieceFallback);
    m_baseSpriteBoundX = baseSize.x;
    m_baseSpriteBoundY = baseSize.y;
    m_midSpriteBoundY = ArtSize(engine, m_theme->MidLayerSprite(1, 0), kLayerFallback).y;
    m_topSpriteBoundY = ArtSize(engine, m_theme->TopLayerSprite(m_colour), kPieceFallback).y;

    switch (m_midLayerMode) {
        case Mode::StackingLayers:
            if (InitLongNoteStackingLayer(true, true, true)) {
                ScaleBound();
                m_isInitiated = true;
            }
            return;
        case Mode::Texture: {
            const bool ok = InitLongNoteStackingLayer(false, true, true) && GenerateTextureUILayer(true);
            if (ok) ScaleBound();
            m_isInitiated = ok;
            break;
        }
        case Mode::TextureWithoutBaseLayer: {
            const Tuning* tuning = Tuning::Instance();
            const bool sour = tuning && tuning->Theme() == Tuning::ArtTheme::Candy;
            bool ok = InitLongNoteStackingLayer(false, true, false);
            ok = ok && (sour ? GenerateTextureUILayerSourCandy() : GenerateTextureUILayer(false));
            if (ok) ScaleBound();
            m_isInitiated = ok;
            break;
        }
        default:
            return;
    }
    if (!m_isInitiated) GameSystem::Log("Fail to initiate long note by Texture", LogLevel::Error);
}

bool LongNote::InitLongNoteStackingLayer(bool isUI, bool isLogic, bool haveBase) {
    if (!midLayerTemplate) {
        GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " has no middle-layer template",
                        LogLevel::Error);
        return false;
    }
    m_layerCount = CalculateLayerCount(m_midLayerMode, MoveSpeed(), m_duration, m_baseSpriteBoundY, m_midSpriteBoundY);
    GenerateLayers(isUI, isLogic, haveBase);
    return true;
}

GameObject* LongNote::MakeLayer(const Template& recipe, const std::string& name, float y) {
    const Template& use = recipe ? recipe : midLayerTemplate;
    if (!use) return nullptr;
    GameObject& layer = GetGameObject().GetWorld().Instantiate(use, &GetGameObject());
    layer.SetName(name);
    layer.GetTransform().SetLocalPosition({0, y});
    layer.GetTransform().SetLocalRotation(0);
    return &layer;
}

void LongNote::GenerateLayers(bool isUI, bool isLogic, bool haveBase) {
    const int count = std::max(2, m_layerCount);
    const float o = m_baseOffset;
    const float h = m_midSpriteBoundY;
    const float length = LocalLength(m_length);
    const bool stacking = m_midLayerMode == Mode::StackingLayers;
    const std::string& topPicture = m_theme->TopLayerSprite(m_colour);
    // Stacked layers: evenly up to the top piece, whose top edge is offsetLength
    // below the note's end, so the candy is as long as the note lasts. The art is
    // drawn for pieces kArtPitch note widths apart; where the layer count leaves
    // them further apart, more layers close the stack.
    const float topHeight = topPicture.empty() ? h : m_topSpriteBoundY;
    const float stackEnd = length - LocalLength(offsetLength) - topHeight / 2;
    const float artPitch = kArtPitch * m_baseSpriteBoundX;
    int middles = count - 1;
    if (stacking && artPitch > 0 && stackEnd - o > 0) {
        const double pitchCount = std::ceil((static_cast<double>(stackEnd) - o) / artPitch) - 1;
        middles = std::max(middles, CountWithin(pitchCount, 0, kMaxLayers));
    }
    const float stackPitch = (stackEnd - o) / static_cast<float>(middles + 1);
    // Texture modes: the logic layers one time step of travel apart.
    const float spacing = (length - o - h - LocalLength(offsetLength)) / static_cast<float>(count - 1);
    Engine& engine = GetEngine();

    auto setUp = [&](GameObject& layer, const std::string& picture, Vec2 fallback, int order, bool visible) {
        if (auto* renderer = layer.GetComponent<SpriteRenderer>()) {
            renderer->sprite.picture = picture;
            renderer->sprite.size = ArtSize(engine, picture, fallback);
            renderer->sortingLayer = NOTE_LAYER_NAME;
            renderer->sortingOrder = order;
        }
        if (auto* mid = layer.GetComponent<LongNoteMidLayer>()) {
            mid->SetIsUITexture(visible);
            mid->isLogic = isLogic;
        }
    };

    const int layers = stacking ? middles + 1 : count;
    float lastY = 0;
    for (int i = 0; i < layers; ++i) {
        const bool isBase = i == 0;
        float d = 0;
        if (!isBase) {
            d = stacking ? o + stackPitch * static_cast<float>(i) : spacing * static_cast<float>(i - 1) + (o != 0 ? o : spacing);
        }
        if (d < 0 && haveBase) {
            GameSystem::Log("Long note negative layer, Y = " + Number(d), LogLevel::Debug);
            continue;
        }
        const bool isLast = i == layers - 1;
        GameObject* layer = MakeLayer(isBase ? baseLayerTemplate : midLayerTemplate,
                                      isBase ? "Base Layer" : "Layer " + std::to_string(i), d);
        if (!layer) continue;
        lastY = d;
        if (isBase) {
            setUp(*layer, m_theme->BaseLayerSprite(m_colour), kPieceFallback, i + 1, isUI || haveBase);
            if (!haveBase) {
                if (auto* renderer = layer->GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
            }
        } else if (!stacking && haveBase && isLast && !topPicture.empty()) {
            // The texture mode's top piece sits on its last logic layer.
            setUp(*layer, topPicture, kPieceFallback, i + 1, true);
        } else {
            setUp(*layer, m_theme->MidLayerSprite(m_colour, i - 1), kLayerFallback, i + 1, isUI);
        }
    }
    if (stacking && !topPicture.empty()) {
        const float d = o + stackPitch * static_cast<float>(layers);
        if (d < lastY) return;  // a note too short for its own top piece
        if (GameObject* top = MakeLayer(midLayerTemplate, "Top Layer", d)) {
            setUp(*top, topPicture, kPieceFallback, layers + 1, isUI);
        }
    }
}

bool LongNote::GenerateTextureUILayer(bool haveBase) {
    const float o = haveBase ? m_baseOffset : 0.0f;
    // With a base the strip joins the centres of the base and the top piece; alone
    // it runs from the note's origin to offsetLength below its end.
    float from = o;
    float to = LocalLength(m_length - offsetLength);
    if (haveBase) {
        const std::vector<GameObject*> layers = Layers();
        if (!layers.empty()) to = layers.back()->GetTransform().LocalPosition().y;
    }
    // The line-candy texture repeats along a line; a theme without one stretches
    // its first middle layer instead.
    if (!m_theme->LineCandySprite(m_colour).empty() && sourCandyTemplate) {
        return MakeCandyLine("Tail", from, to, haveBase ? 1.0f : kLoneLineWidth) != nullptr && to > from;
    }
    GameObject* layer = MakeLayer(midLayerTemplate, "Tail", from);
    if (!layer) return false;
    auto* renderer = layer->GetComponent<SpriteRenderer>();
    if (!renderer) {
        GameSystem::Log("Long note tail template has no sprite renderer", LogLevel::Error);
        return false;
    }
    const float length = std::max(0.0f, to - from);
    const std::string& mid = m_theme->MidLayerSprite(m_colour, 0);
    const Vec2 size = ArtSize(GetEngine(), mid, kLayerFallback);
    renderer->sprite.picture = mid;
    renderer->sprite.size = size;
    renderer->sprite.pivot = {0.5f, 0.0f};
    renderer->sortingLayer = NOTE_LAYER_NAME;
    renderer->sortingOrder = kTailOrder;
    const float h = size.y > 0 ? size.y : 1.0f;
    layer->GetTransform().SetLocalScale({1, length / h});
    if (auto* midLayer = layer->GetComponent<LongNoteMidLayer>()) {
        midLayer->SetIsUITexture(true);
        midLayer->isLogic = false;
        midLayer->SetLayer(LongNoteMidLayer::LayerMode::OneTail);
    }
    return length > 0;
}

bool LongNote::GenerateTextureUILayerSourCandy() {
    if (!sourCandyTemplate) {
        GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " has no sour-candy template",
                        LogLevel::Error);
        return false;
    }
    m_startPointY = 0;
    m_endPointY = LocalLength(m_length - offsetLength);
    return MakeCandyLine("Sour Candy", m_startPointY, m_endPointY, kLoneLineWidth) != nullptr &&
           m_endPointY > m_startPointY;
}

LongCandy* LongNote::MakeCandyLine(const std::string& name, float fromY, float toY, float widthScale) {
    GameObject* layer = MakeLayer(sourCandyTemplate, name, 0);
    if (!layer) return nullptr;
    auto* candy = layer->GetComponent<LongCandy>();
    if (!candy) {
        GameSystem::Log("Missing Long Candy component for Sour theme.", LogLevel::Error);
        return nullptr;
    }
    const std::string& texture = m_theme->LineCandySprite(m_colour);
    const Vec2 tile = ArtSize(GetEngine(), texture, kLayerFallback);
    const float width = tile.y * widthScale;
    if (candy->line) {
        candy->line->texture = texture;
        // The tile runs along the line: its height is the candy's width.
        candy->line->SetWidth(width);
        candy->line->sortingLayer = NOTE_LAYER_NAME;
        candy->line->sortingOrder = kTailOrder;
    }
    // One picture per tile length keeps the picture's proportions.
    if (tile.x > 0 && width > 0) candy->textureLengthScale = tile.y / (tile.x * width);
    candy->SetEnds(fromY, toY);
    if (auto* mid = layer->GetComponent<LongNoteMidLayer>()) {
        mid->SetIsUITexture(true);
        mid->isLogic = false;
        mid->SetLayer(LongNoteMidLayer::LayerMode::OneTail);
    }
    return candy;
}

void LongNote::ScaleBound() {
    Collider2D* collider = foodCollider ? foodCollider : GetGameObject().GetComponent<Collider2D>();
    if (!collider) {
        GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " has no collider to size", LogLevel::Error);
        return;
    }
    std::optional<Rect> bounds;
    for (GameObject* layer : Layers()) {
        if (const auto box = LayerBox(*layer)) bounds = bounds ? Union(*bounds, *box) : *box;
    }
    if (!bounds) return;
    const Transform& transform = GetTransform();
    const Vec2 scale = transform.LossyScale();
    const float sx = scale.x != 0 ? std::fabs(scale.x) : 1.0f;
    const float sy = scale.y != 0 ? std::fabs(scale.y) : 1.0f;
    collider->SetSize({bounds->width / sx, bounds->height / sy});
    collider->SetOffset(transform.InverseTransformPoint(bounds->Center()));
}

void LongNote::ClearLayers() {
    World& world = GetGameObject().GetWorld();
    for (GameObject* layer : Layers()) world.Destroy(*layer);
}

std::vector<GameObject*> LongNote::Layers() const {
    std::vector<GameObject*> layers;
    for (Transform* child : GetTransform().Children()) {
        if (!child->Owner().DestroyRequested()) layers.push_back(&child->Owner());
    }
    return layers;
}

bool LongNote::IsLogicLayer(const GameObject& layer) const {
    const auto* mid = layer.GetComponent<LongNoteMidLayer>();
    return !mid || mid->isLogic;
}

// --- Every frame ----------------------------------------------------------------------

void LongNote::Update() {
    if (!m_isInitiated) GameSystem::Log("Note is not initiated", LogLevel::Error);

    CheckHitFloor();
    const float y = GetTransform().Position().y;
    if (m_recheckPosition && y > floorLineY) {
        // Back above the floor line (a rewind): the floor may be met again.
        m_isHittingFloor = false;
        m_layerHitCallback = nullptr;
        m_recheckPosition = false;
        m_floorHit = false;
        m_isHittingCat = false;
    }
    if (m_isHittingFloor && !m_isHittingCat) {
        bool reached = false;
        for (GameObject* layer : Layers()) {
            if (layer->ActiveSelf() && IsLogicLayer(*layer) && layer->GetTransform().Position().y <= m_checkPosition.y) {
                reached = true;
                break;
            }
        }
        if (reached) {
            m_isHittingFloor = false;
            // One call per floor contact; the callback may hand the note over to be removed.
            LayerHitCallback callback = std::move(m_layerHitCallback);
            m_layerHitCallback = nullptr;
            if (callback) {
                if (GameTrace::Enabled()) {
                    const EatableCollection* set = EatableCollection::Instance();
                    GameTrace::Event("missed")
                        .Field("index", m_noteData.index)
                        .Field("noteMs", m_noteData.timeSinceMidiPlayed)
                        .Field("clock", set ? set->PlacedClock() : 0.0)
                        .Field("long", true)
                        .Write();
                }
                callback(*this, m_checkPosition);
            }
        }
    }
    if (m_isHittingCat) {
        ScoreContact(GetEngine().GetTime().DeltaTime());
        Vec2 mouth;
        if (MouthCentre(mouth)) HideLayersBelow(mouth.y);
        if (EatableMove* move = Move()) move->ResetSpeed();
    }
}

void LongNote::CheckHitFloor() {
    // A note a cat is eating is not missed, wherever its bottom is.
    if (m_isHittingCat || m_floorHit || !m_isActive) return;
    const float y = GetTransform().Position().y;
    if (y >= floorLineY) return;
    // The base note's check, but the miss is traced only when a layer really
    // reaches the floor (Update): a cat may still catch the candy before that.
    m_floorHit = true;
    m_isHittingFloor = true;
    m_recheckPosition = true;
    ReportFloorHit(y, false);
}

void LongNote::ScoreContact(float deltaTime) {
    if (!m_isCoutingTime) return;
    m_timeInContactWithCat += deltaTime;
    // Time already scored before an interruption scores nothing again.
    if (m_timeInContactWithCat < m_savedTimeInContactWithCat) return;
    if (m_savedTimeInContactWithCat > 0 && !m_addedScoreOnceWhenTimePassSavedTime) {
        m_addedScoreOnceWhenTimePassSavedTime = true;
        AddScore(1);
    }
    // At most one step per frame: a hitch does not pay several at once.
    if (m_timeInContactWithCat + kStepSlack >= static_cast<double>(m_timeStep) * m_scoredTimestepCount) {
        ++m_scoredTimestepCount;
        AddScore(Tuning::LongNoteScorePerTimestep());
    }
}

void LongNote::AddScore(int points) const {
    if (OnScoreEarned.ListenerCount() == 0) {
        GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " scored " + std::to_string(points) +
                            " with no score keeper",
                        LogLevel::Warning);
        return;
    }
    OnScoreEarned.Raise(points);
}

bool LongNote::MouthCentre(Vec2& out) const {
    if (!m_catMouth || m_catMouthAlive.expired()) return false;
    out = m_catMouth->WorldBounds().Center();
    return true;
}

void LongNote::HideLayersBelow(float worldY) {
    for (GameObject* layer : Layers()) {
        if (!layer->ActiveSelf() || !IsLogicLayer(*layer)) continue;
        const auto box = LayerBox(*layer);
        const float bottom = box ? box->Bottom() : layer->GetTransform().Position().y;
        if (worldY > bottom) layer->SetActive(false);
    }
}

// --- Cats --------------------------------------------------------------------------------

void LongNote::GetNoteSprite(CatIndex /*catIndex*/) {
    // The layers carry the sprites; InitLongNote picks them.
}

void LongNote::OnCollidingWithCat(SpriteRenderer* catMouth) {
    m_isHittingCat = true;
    m_isCoutingTime = true;
    // Caught after its base passed the floor line (a long frame can take it past
    // the mouth's top and the line at once): the candy is being eaten, not missed.
    m_isHittingFloor = false;
    m_layerHitCallback = nullptr;
    OnCatHit.Raise();
    if (!m_addedOneScoreOnHit) {
        m_addedOneScoreOnHit = true;
        AddScore(1);
    }
    m_catMouth = catMouth;
    m_catMouthAlive = catMouth ? catMouth->GetGameObject().AliveToken() : std::weak_ptr<const bool>{};
    Vec2 mouth;
    if (MouthCentre(mouth)) HideLayersBelow(mouth.y);
    Trace("eaten", catMouth);
}

void LongNote::OnStayCollidingWithCat() { m_isHittingCat = true; }

void LongNote::OnExitCollidingWithCat(SpriteRenderer* catMouth) {
    m_isHittingCat = false;
    m_isCoutingTime = false;
    // Gone already (a reset gave it back to its pool while a cat held it): the
    // contact's end arrives one physics step later and owes the cat nothing.
    if (GetGameObject().DestroyRequested() || !GetGameObject().ActiveInHierarchy()) return;
    Trace("released", catMouth);
    if (Signifier()) SetCheckingEndSong(true);
    if (EndSong()) {
        OnCatExit.Raise();
        Disable();
    } else {
        OnCatExit.Raise();
        // What the cat did not eat is gone with it.
        LeaveField("released by the cat");
    }
}

void LongNote::OnCollidingWithFLoor() {
    if (m_isHittingCat) return;
    if (Signifier()) {
        GameSystem::Log("Last note collide with floor", LogLevel::Debug);
        Disable();
        return;
    }
    LeaveField("fell to the floor");
}

void LongNote::TryRelease() {
    if (!GiveBackToPool()) EatableObject::TryRelease();
}

void LongNote::IncreaseMove() {
    // The cat holds it: no fast fall.
    if (!m_isHittingCat) EatableObject::IncreaseMove();
}

void LongNote::Disable() {
    EatableObject::Disable();
    for (GameObject* layer : Layers()) layer->SetActive(false);
}

void LongNote::Enable() {
    for (GameObject* layer : Layers()) layer->SetActive(true);
    m_isHittingFloor = false;
    m_recheckPosition = false;
    m_isHittingCat = false;
    m_floorHit = false;
    EatableObject::Enable();
}

bool LongNote::SetLayer(const std::string& layerName, int /*sortingOrder*/) {
    for (GameObject* layer : Layers()) {
        for (Renderer* renderer : layer->GetComponentsInChildren<Renderer>(true)) renderer->sortingLayer = layerName;
    }
    return true;
}

Rect LongNote::GetColliderBound() const {
    const Collider2D* collider = foodCollider ? foodCollider : GetGameObject().GetComponent<Collider2D>();
    if (collider) return collider->WorldBounds();
    const Vec2 p = GetTransform().Position();
    return {p.x, p.y, 0, 0};
}

// --- Floor -------------------------------------------------------------------------------

void LongNote::FloorCheckLayerHit(Vec2 hitPosition, LayerHitCallback onLayerHitCallback) {
    m_layerHitCallback = std::move(onLayerHitCallback);
    m_checkPosition = hitPosition;
    m_isHittingFloor = true;
}

void LongNote::FloorExit() {
    m_isHittingFloor = false;
    // A note that left the floor before a layer reached it (slid back up) owes the
    // floor nothing; the next contact brings its own callback.
    m_layerHitCallback = nullptr;
    const VFXFloor* floor = VFXFloor::Instance();
    m_checkPosition = floor ? floor->GetContactPostion()
                            : Vec2{GetTransform().Position().x, VFXFloor::contactPointY_LongNote};
}

// --- States and rewinds ------------------------------------------------------------------

void LongNote::OnGameStateChanged(GameState state) {
    if (state != GameState::Paused && state != GameState::Missed && state != GameState::ShowRevive) return;
    GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " score vars saved", LogLevel::Verbose);
    if (m_timeInContactWithCat > 0) {
        // Never less than what an earlier interruption already kept.
        m_savedTimeInContactWithCat = std::max(m_savedTimeInContactWithCat, m_timeInContactWithCat);
        m_timeInContactWithCat = 0;
        m_addedScoreOnceWhenTimePassSavedTime = false;
    }
    m_isCoutingTime = false;
}

void LongNote::OnRewindStarted(float /*duration*/, float /*position*/) {
    m_isHittingCat = false;
    m_isHittingFloor = false;
    for (GameObject* layer : Layers()) {
        layer->SetActive(true);
        if (auto* mid = layer->GetComponent<LongNoteMidLayer>()) mid->ResetMask();
        if (auto* candy = layer->GetComponent<LongCandy>()) candy->ResetEnds();
    }
    const std::string index = std::to_string(m_noteData.index);
    if (LastNoteHitSignifier* marker = Signifier()) {
        GameSystem::Log(index + " Restore layers LAST NOTE", LogLevel::Verbose);
        marker->ClearHit();
    } else {
        GameSystem::Log(index + " Restore layers ", LogLevel::Verbose);
    }
}

// --- Helpers -----------------------------------------------------------------------------

float LongNote::LocalLength(float worldLength) const {
    // The generator scales the note by NoteScale after it is built: the layers are
    // placed in the note's own units so the scaled candy is still as long as the
    // note lasts.
    const float scale = Tuning::NoteScale();
    return scale > 0 ? worldLength / scale : worldLength;
}

float LongNote::MoveSpeed() const {
    // One speed per song: the one the note set latched when the chart was built.
    if (const EatableCollection* collection = EatableCollection::Instance()) return collection->SongSpeed();
    return Tuning::NotesMoveSpeed();
}

int LongNote::LaneColour() const {
    const Tuning* tuning = Tuning::Instance();
    if (!tuning) return static_cast<int>(Tuning::ThemeColor::Brown);
    return static_cast<int>(tuning->GetLaneColorOfOneCat(m_catIndex));
}

void LongNote::Trace(const char* event, const SpriteRenderer* catMouth) const {
    if (!GameTrace::Enabled()) return;
    // The eating cat: its mouth's side of the field, else the note's own side.
    bool left = m_catIndex == CatIndex::Left;
    if (catMouth) left = catMouth->GetTransform().Position().x < 0;
    const EatableCollection* set = EatableCollection::Instance();
    GameTrace::Event(event)
        .Field("index", m_noteData.index)
        .Field("noteMs", m_noteData.timeSinceMidiPlayed)
        .Field("clock", set ? set->PlacedClock() : 0.0)
        .Field("cat", left ? "left" : "right")
        .Field("long", true)
        .Field("held", static_cast<float>(m_timeInContactWithCat))
        .Field("score", CurrentScore.AskOr(0))
        .Write();
}

void LongNote::LeaveField(const char* why) {
    if (GetGameObject().DestroyRequested() || !GetGameObject().ActiveInHierarchy()) return;
    GameSystem::Log("Long note " + std::to_string(m_noteData.index) + " " + why, LogLevel::Debug);
    if (!GiveBackToPool()) GetGameObject().GetWorld().Destroy(GetGameObject());
}

}  // namespace mivo
