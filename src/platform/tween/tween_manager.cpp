#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"
#include "platform/tween/tween_record.h"

namespace mivo {
namespace {

using Channels = TweenRecord::Channels;

// Slack on "this play (or delay) is over": 30 frames of 1/60 s may sum to 1e-16 s
// short of 0.5 s, and a duration given as a float is up to one float step off its
// decimal value (0.1f = 0.1000000015). Both stay far below a frame time (> 1e-4 s),
// so no tween ends a frame early.
constexpr double kEndSlack = 1e-9;
constexpr double kFloatStep = std::numeric_limits<float>::epsilon();
constexpr std::int64_t kNoFrameYet = -1;

std::unique_ptr<TweenRecord> MakeRecord(int channelCount, Channels to, std::function<void(Channels&)> read,
                                        std::function<void(const Channels&)> write) {
    auto r = std::make_unique<TweenRecord>();
    r->channelCount = channelCount;
    r->to = to;
    r->read = std::move(read);
    r->write = std::move(write);
    return r;
}

bool MissingAccess(bool hasGet, bool hasSet, const char* what) {
    assert(hasGet && hasSet && "Tween without a getter or a setter");
    if (hasGet && hasSet) return false;
    PlatformLog::Error(std::string("TweenManager: ") + what + " given an empty getter or setter; no tween");
    return true;
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    m_shuttingDown = true;
    // Moved out first: the closures' destructors are game code and may still call in.
    std::vector<std::unique_ptr<TweenRecord>> records = std::move(m_records);
    m_records.clear();
    records.clear();
}

TweenHandle TweenManager::FloatTo(std::function<float()> get, std::function<void(float)> set, float to,
                                  float duration, const GameObject* owner) {
    if (MissingAccess(static_cast<bool>(get), static_cast<bool>(set), "FloatTo")) return {};
    return Add(MakeRecord(
                   1, {to}, [get = std::move(get)](Channels& c) { c[0] = get(); },
                   [set = std::move(set)](const Channels& c) { set(c[0]); }),
               duration, owner);
}

TweenHandle TweenManager::FloatTo(float& target, float to, float duration, const GameObject& owner) {
    float* p = &target;
    return Add(MakeRecord(
                   1, {to}, [p](Channels& c) { c[0] = *p; }, [p](const Channels& c) { *p = c[0]; }),
               duration, &owner);
}

TweenHandle TweenManager::Vec2To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                                 const GameObject* owner) {
    if (MissingAccess(static_cast<bool>(get), static_cast<bool>(set), "Vec2To")) return {};
    return Add(MakeRecord(
                   2, {to.x, to.y},
                   [get = std::move(get)](Channels& c) {
                       const Vec2 v = get();
                       c[0] = v.x;
                       c[1] = v.y;
                   },
                   [set = std::move(set)](const Channels& c) { set({c[0], c[1]}); }),
               duration, owner);
}

TweenHandle TweenManager::MoveTo(Transform& transform, Vec2 to, float duration) {
    Transform* t = &transform;
    return Vec2To([t] { return t->Position(); }, [t](Vec2 v) { t->SetPosition(v); }, to, duration, &t->Owner());
}

TweenHandle TweenManager::MoveLocalTo(Transform& transform, Vec2 to, float duration) {
    Transform* t = &transform;
    return Vec2To([t] { return t->LocalPosition(); }, [t](Vec2 v) { t->SetLocalPosition(v); }, to, duration,
                  &t->Owner());
}

TweenHandle TweenManager::ScaleTo(Transform& transform, Vec2 to, float duration) {
    Transform* t = &transform;
    return Vec2To([t] { return t->LocalScale(); }, [t](Vec2 v) { t->SetLocalScale(v); }, to, duration,
                  &t->Owner());
}

TweenHandle TweenManager::TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                                     float duration, const GameObject* owner) {
    if (MissingAccess(static_cast<bool>(get), static_cast<bool>(set), "TweenColor")) return {};
    return Add(MakeRecord(
                   4, {to.r, to.g, to.b, to.a},
                   [get = std::move(get)](Channels& c) {
                       const Color v = get();
                       c = {v.r, v.g, v.b, v.a};
                   },
                   [set = std::move(set)](const Channels& c) { set({c[0], c[1], c[2], c[3]}); }),
               duration, owner);
}

TweenHandle TweenManager::TweenAlpha(std::function<Color()> get, std::function<void(Color)> set, float to,
                                     float duration, const GameObject* owner) {
    if (MissingAccess(static_cast<bool>(get), static_cast<bool>(set), "TweenAlpha")) return {};
    auto read = [get](Channels& c) { c[0] = get().a; };
    auto write = [get = std::move(get), set = std::move(set)](const Channels& c) { set(get().WithAlpha(c[0])); };
    return Add(MakeRecord(1, {to}, std::move(read), std::move(write)), duration, owner);
}

void TweenManager::Kill(const TweenId& id, bool complete) {
    if (std::holds_alternative<std::monostate>(id)) return;
    KillWhere([&id](const TweenRecord& r) { return r.id == id; }, complete);
}

void TweenManager::Pause(const TweenId& id) {
    if (std::holds_alternative<std::monostate>(id)) return;
    for (auto& r : m_records) {
        if (r->id == id) r->paused = true;
    }
}

void TweenManager::Resume(const TweenId& id) {
    if (std::holds_alternative<std::monostate>(id)) return;
    for (auto& r : m_records) {
        if (r->id == id) r->paused = false;
    }
}

bool TweenManager::IsTweening(const TweenId& id) const {
    if (std::holds_alternative<std::monostate>(id)) return false;
    return std::any_of(m_records.begin(), m_records.end(),
                       [&id](const auto& r) { return r->Live() && r->id == id; });
}

void TweenManager::KillTarget(const GameObject& owner, bool complete) {
    KillWhere([&owner](const TweenRecord& r) { return r.owner == &owner; }, complete);
}

void TweenManager::KillAll(bool complete) {
    KillWhere([](const TweenRecord&) { return true; }, complete);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [](const auto& r) { return r->Live(); }));
}

void TweenManager::Update(const Time& time) {
    assert(!m_updating && "TweenManager::Update called from inside a tween callback");
    if (m_updating) return;
    m_time = &time;
    m_updating = true;
    // Tweens created by callbacks lie beyond `count`; they were created this frame anyway.
    const std::size_t count = m_records.size();
    for (std::size_t i = 0; i < count; ++i) Advance(*m_records[i], time);
    m_updating = false;
    Sweep();
}

TweenHandle TweenManager::Add(std::unique_ptr<TweenRecord> record, float duration, const GameObject* owner) {
    if (m_shuttingDown) return {};
    record->serial = m_nextSerial++;
    record->duration = duration > 0 ? duration : 0;  // also NaN
    if (owner) {
        record->owner = owner;
        record->ownerToken = owner->AliveToken();
    }
    record->createdFrame = CurrentFrame();
    const int serial = record->serial;
    m_records.push_back(std::move(record));
    return {this, serial};
}

TweenRecord* TweenManager::Find(int serial) const {
    auto it = std::lower_bound(m_records.begin(), m_records.end(), serial,
                               [](const std::unique_ptr<TweenRecord>& r, int wanted) { return r->serial < wanted; });
    return it != m_records.end() && (*it)->serial == serial ? it->get() : nullptr;
}

void TweenManager::KillSerial(int serial, bool complete) {
    if (TweenRecord* r = Find(serial)) KillRecord(*r, complete);
}

void TweenManager::KillRecord(TweenRecord& r, bool complete) {
    if (r.ended) return;
    if (!complete || r.OwnerGone()) {
        r.ended = true;
        m_sweepNeeded = true;
        return;
    }
    if (!r.started) {
        r.started = true;
        if (!r.fromGiven) r.read(r.from);
    }
    // A tween looping forever completes on its target.
    Complete(r, r.plays < 0 ? 0 : r.plays - 1);
}

template <class Match>
void TweenManager::KillWhere(Match match, bool complete) {
    // By index and up to the present count: completion callbacks may add tweens.
    const std::size_t count = m_records.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *m_records[i];
        if (!r.ended && match(r)) KillRecord(r, complete);
    }
}

std::int64_t TweenManager::CurrentFrame() const {
    if (m_time) return m_time->FrameCount();
    // Before the first Update (a component's Awake, Start or Update of the first
    // frame) the running engine's clock is the one the coming Updates will bring.
    if (Engine* engine = Engine::Current()) return engine->GetTime().FrameCount();
    return kNoFrameYet;
}

void TweenManager::Advance(TweenRecord& r, const Time& time) {
    if (r.ended || r.paused) return;
    if (r.OwnerGone()) {
        r.ended = true;  // silently: the target is gone with its owner
        m_sweepNeeded = true;
        return;
    }
    if (time.FrameCount() <= r.createdFrame) return;
    double dt = r.realTime ? time.UnscaledDeltaTimeExact() : time.DeltaTimeExact();
    if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > kEndSlack) return;
        dt = -r.delayLeft > kEndSlack ? -r.delayLeft : 0.0;  // the rest of this frame already counts
        r.delayLeft = 0;
    }
    if (!r.started) {
        r.started = true;
        if (!r.fromGiven) r.read(r.from);
        if (r.ended) return;  // the getter killed it
    }
    r.elapsed += dt;
    if (r.elapsed < r.duration - (kEndSlack + r.duration * kFloatStep)) {
        WriteAt(r, r.elapsed / r.duration);
        return;
    }
    const int play = r.playsDone++;
    if (r.plays >= 0 && r.playsDone >= r.plays) {
        Complete(r, play);
        return;
    }
    // The next play. At most one play ends per frame, so a zero-length loop cannot spin.
    r.elapsed = r.duration > 0 ? std::clamp(r.elapsed - r.duration, 0.0, r.duration) : 0.0;
    WriteAt(r, r.duration > 0 ? r.elapsed / r.duration : 0.0);
}

void TweenManager::WriteAt(TweenRecord& r, double playProgress) {
    const double p = r.Backwards(r.playsDone) ? 1 - playProgress : playProgress;
    const float eased = ApplyEase(r.ease, static_cast<float>(p));
    // The ends are copied, not computed: from + (to - from) * 1 can miss `to` by a rounding.
    if (eased == 0) {
        r.write(r.from);
        return;
    }
    if (eased == 1) {
        r.write(r.to);
        return;
    }
    Channels v{};
    for (int i = 0; i < r.channelCount; ++i) v[i] = r.from[i] + (r.to[i] - r.from[i]) * eased;
    r.write(v);
}

void TweenManager::Complete(TweenRecord& r, int lastPlay) {
    // Ended first, so a callback or setter that kills this tween changes nothing.
    r.ended = true;
    m_sweepNeeded = true;
    r.write(r.Backwards(lastPlay) ? r.from : r.to);
    std::function<void()> done;
    done.swap(r.onComplete);  // a local: the callback may outlive the record's sweep
    if (done) done();
}

void TweenManager::Sweep() {
    if (!m_sweepNeeded) return;
    m_sweepNeeded = false;
    std::vector<std::unique_ptr<TweenRecord>> dead;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->ended) {
            dead.push_back(std::move(m_records[i]));
        } else if (keep != i) {
            m_records[keep++] = std::move(m_records[i]);
        } else {
            ++keep;
        }
    }
    m_records.resize(keep);
    // `dead` goes here, with the list already consistent for any call its closures make.
}

}  // namespace mivo
