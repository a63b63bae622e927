/*
 * Animates one word label with tweens. ShowThenFadeOut and ZoomAndLoop kill the running tweens,
 * pick a word, write the start values and then queue new tweens; Hide only kills and fades.
 */
#include "cats/anim/random_text.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/text_renderer.h"
#include "platform/tween/tween_manager.h"

namespace mivo {

void RandomText::PickWord() {
    // The range below is closed, so size() - 1 would wrap round on an empty list; the label then
    // keeps its text.
    if (!text || words.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    text->text = words[pick(m_random)];
}

void RandomText::KillTweens() {
    if (text) GetEngine().Tweens().KillTarget(text->GetGameObject());
}

void RandomText::SetAlpha(float alpha) {
    if (text) text->color = text->color.WithAlpha(alpha);
}

TweenHandle RandomText::FadeTo(float alpha, float seconds) {
    // The lambdas copy the label pointer, so they do not depend on this component.
    TextRenderer* label = text;
    return GetEngine()
        .Tweens()
        .TweenAlpha([label] { return label->color; }, [label](Color c) { label->color = c; }, alpha, seconds,
                    &text->GetGameObject())
        .SetRealTime();
}

void RandomText::ShowThenFadeOut() {
    if (!text) return;
    // Comes before the start values, or an older tween could write over them.
    KillTweens();
    PickWord();
    TweenManager& tweens = GetEngine().Tweens();
    GameObject& word = text->GetGameObject();
    Transform& transform = word.GetTransform();
    SetAlpha(0);
    transform.SetLocalScale(Vec2{0, 0});
    transform.SetLocalPosition({0, 0});
    FadeTo(1, 0.1f);
    tweens.ScaleTo(transform, 1.1f * scaleMin, 0.1f).SetRealTime();
    tweens.MoveLocalTo(transform, {0, moveRange * 0.5f}, 0.1f).SetRealTime();
    // Delays count from the call: with scaleMin 0.5 the scale goes 0 to 0.55 by 0.1 s, rests until
    // 0.3 s and reaches 0.5 at 0.5 s.
    tweens.ScaleTo(transform, scaleMin, 0.2f).SetDelay(0.3).SetRealTime();
    tweens.MoveLocalTo(transform, {0, moveRange}, 0.2f).SetDelay(0.3).SetRealTime();
    FadeTo(0, 0.2f).SetDelay(0.3);
}

void RandomText::ZoomAndLoop() {
    if (!text) return;
    KillTweens();
    PickWord();
    TweenManager& tweens = GetEngine().Tweens();
    GameObject& word = text->GetGameObject();
    Transform& transform = word.GetTransform();
    SetAlpha(0);
    transform.SetLocalPosition({0, moveRange * 0.5f});
    transform.SetLocalScale(Vec2{scaleMin, scaleMin});
    FadeTo(1, 0.1f);
    // One play up and one back down, 0.15 s each, for as long as nothing replaces it.
    tweens.ScaleTo(transform, scaleMax, 0.15f).SetLoops(-1, LoopType::Yoyo).SetRealTime();
}

void RandomText::Hide() {
    if (!text) return;
    // Stops the endless pulse too; scale and position stay where they were.
    KillTweens();
    FadeTo(0, 0.1f);
}

void RandomText::SetColor(Color color) {
    // Keeps the current alpha, so a recolour does not make a hidden word visible.
    if (text) text->color = Color{color.r, color.g, color.b, text->color.a};
}

void RandomText::OnDestroy() { KillTweens(); }

}  // namespace mivo
