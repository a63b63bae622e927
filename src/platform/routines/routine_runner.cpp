#include "platform/routines/routine_runner.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Slack on "the wait is over": the sum of 60 frames of 1/60 s may fall 1e-16 s
// short of 1 s, and a wait written as a float is up to one float step above its
// decimal value (0.1f = 0.1000000015). Both stay far below any frame time (> 1e-4 s),
// so no wait ends a frame early.
constexpr double kWaitSlack = 1e-9;
constexpr double kFloatStep = std::numeric_limits<float>::epsilon();

// Before the first Update the runner knows no frame; any first frame counts.
constexpr std::int64_t kNoFrameYet = -1;

}  // namespace

// One routine, delayed call or repeated call. Held by unique_ptr so its address is
// stable while routines start others (and the vector grows) inside a resume.
struct RoutineRunner::Entry {
    int id = 0;
    Routine::Handle root;     // outermost coroutine; empty for calls and once ended
    Routine::Handle current;  // innermost coroutine of the chain, the one waiting
    std::function<void()> call;
    RoutineWait callWait;        // the pending wait of a call
    double repeatInterval = -1;  // < 0: a single call
    const RoutineWait* wait = nullptr;
    // The owner is only compared by address, or read while its token is alive.
    const GameObject* owner = nullptr;
    std::weak_ptr<const bool> ownerToken;
    std::int64_t waitBeganFrame = kNoFrameYet;
    double waited = 0;  // seconds summed for a Seconds wait
    bool executing = false;
    bool ended = false;

    bool OwnerGone() const { return owner && ownerToken.expired(); }
    bool Live() const { return !ended && !OwnerGone(); }
};

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
    m_shuttingDown = true;
    // By index: a frame's destructors may still stop routines (never start: refused).
    for (std::size_t i = 0; i < m_entries.size(); ++i) End(*m_entries[i]);
}

RoutineHandle RoutineRunner::Start(Routine routine, const GameObject* owner) {
    const Routine::Handle frame = routine.Release();
    if (!frame || frame.done()) {
        assert(false && "Starting an empty or finished Routine");
        PlatformLog::Error("RoutineRunner: Start given an empty or finished routine; ignored");
        if (frame) frame.destroy();
        return {};
    }
    assert(!frame.promise().m_caller && "Starting a Routine that another routine is awaiting");
    if (!MayStart(owner, "routine")) {
        frame.destroy();
        return {};
    }
    Entry& e = Add(owner);
    const int id = e.id;
    e.root = frame;
    e.current = frame;
    Resume(e);
    return {this, id};
}

RoutineHandle RoutineRunner::DelayCall(double seconds, std::function<void()> fn, TimeKind time,
                                       const GameObject* owner) {
    assert(fn && "DelayCall with an empty function");
    if (!fn) {
        PlatformLog::Error("RoutineRunner: DelayCall given an empty function; ignored");
        return {};
    }
    if (!MayStart(owner, "delayed call")) return {};
    Entry& e = Add(owner);
    e.call = std::move(fn);
    e.callWait = time == TimeKind::Game ? WaitSeconds(seconds) : WaitRealSeconds(seconds);
    e.wait = &e.callWait;
    BeginWait(e);
    return {this, e.id};
}

RoutineHandle RoutineRunner::Repeat(double firstDelay, double interval, std::function<void()> fn,
                                    TimeKind time, const GameObject* owner) {
    if (!(interval >= 0)) {
        PlatformLog::Warning("RoutineRunner: Repeat interval " + std::to_string(interval) +
                             " s; calling every frame instead");
        interval = 0;
    }
    RoutineHandle handle = DelayCall(firstDelay, std::move(fn), time, owner);
    if (Entry* e = Find(handle.Id())) e->repeatInterval = interval;
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (handle.m_runner == this) Stop(handle.m_id);
}

void RoutineRunner::Stop(int id) {
    if (Entry* e = Find(id)) End(*e);
}

void RoutineRunner::StopAllOwnedBy(const GameObject& owner) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->owner == &owner) End(*m_entries[i]);
    }
}

void RoutineRunner::StopAll() {
    for (std::size_t i = 0; i < m_entries.size(); ++i) End(*m_entries[i]);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return handle.m_runner == this && IsRunning(handle.m_id);
}

bool RoutineRunner::IsRunning(int id) const {
    const Entry* e = Find(id);
    return e && e->Live();
}

std::size_t RoutineRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->Live(); }));
}

void RoutineRunner::Update(const Time& time) {
    assert(!m_updating && "RoutineRunner::Update called from inside a routine");
    if (m_updating) return;
    m_time = &time;
    m_updating = true;
    const std::int64_t frame = time.FrameCount();
    // Entries added during this pass lie beyond `count`; their waits began this frame anyway.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.ended) continue;
        if (e.OwnerGone()) {
            End(e);
            continue;
        }
        if (frame <= e.waitBeganFrame) continue;
        if (!WaitIsOver(e, time)) continue;
        if (e.root) {
            Resume(e);
        } else {
            Call(e);
        }
    }
    m_updating = false;
    if (m_sweepNeeded) {
        m_sweepNeeded = false;
        // Ended entries hold no user code any more (Release ran), so erasing runs none.
        std::erase_if(m_entries, [](const auto& e) { return e->ended && !e->executing; });
    }
}

RoutineRunner::Entry& RoutineRunner::Add(const GameObject* owner) {
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    if (owner) {
        entry->owner = owner;
        entry->ownerToken = owner->AliveToken();
    }
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

RoutineRunner::Entry* RoutineRunner::Find(int id) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                               [](const std::unique_ptr<Entry>& e, int wanted) { return e->id < wanted; });
    return it != m_entries.end() && (*it)->id == id ? it->get() : nullptr;
}

bool RoutineRunner::MayStart(const GameObject* owner, const char* what) const {
    if (m_shuttingDown) {
        PlatformLog::Warning(std::string("RoutineRunner: ") + what + " started while shutting down; ignored");
        return false;
    }
    if (owner && !owner->ActiveInHierarchy()) {
        PlatformLog::Warning(std::string("RoutineRunner: ") + what + " not started: its owner '" +
                             owner->Name() + "' is inactive");
        return false;
    }
    return true;
}

std::int64_t RoutineRunner::CurrentFrame() const {
    if (m_time) return m_time->FrameCount();
    // Before the first Update (a component's Awake, Start or Update of the first
    // frame) the running engine's clock is the one the coming Updates will bring.
    if (Engine* engine = Engine::Current()) return engine->GetTime().FrameCount();
    return kNoFrameYet;
}

void RoutineRunner::BeginWait(Entry& e) {
    e.waitBeganFrame = CurrentFrame();
    e.waited = 0;
    const RoutineWait& w = *e.wait;
    if (w.kind == RoutineWait::Kind::Routine && w.routine == RoutineHandle(this, e.id)) {
        assert(false && "A routine waits for its own end");
        PlatformLog::Error("Routine " + std::to_string(e.id) + " waits for its own end; stopped");
        End(e);
    }
}

bool RoutineRunner::WaitIsOver(Entry& e, const Time& time) {
    const RoutineWait& w = *e.wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            e.waited += w.time == TimeKind::Game ? time.DeltaTimeExact() : time.UnscaledDeltaTimeExact();
            return e.waited >= w.seconds - (kWaitSlack + w.seconds * kFloatStep);
        case RoutineWait::Kind::Until:
            return AskCondition(e, true);
        case RoutineWait::Kind::While:
            return AskCondition(e, false);
        case RoutineWait::Kind::Routine:
            return !w.routine.IsRunning();
    }
    return true;
}

bool RoutineRunner::AskCondition(Entry& e, bool wanted) {
    bool result = false;
    // The condition lives in the waiting frame: a condition that stops its own
    // routine must not destroy itself while it runs.
    e.executing = true;
    try {
        result = e.wait->condition() == wanted;
    } catch (...) {
        LogFailure(e, std::current_exception());
        e.ended = true;
        m_sweepNeeded = true;
    }
    e.executing = false;
    if (e.ended) {
        Release(e);
        return false;
    }
    return result;
}

void RoutineRunner::Resume(Entry& e) {
    e.executing = true;
    e.current.resume();
    e.executing = false;
    if (e.root.done()) {
        if (e.root.promise().m_exception) LogFailure(e, e.root.promise().m_exception);
        e.ended = true;
        m_sweepNeeded = true;
    }
    if (e.ended) {
        Release(e);
        return;
    }
    Routine::Handle innermost = e.root;
    while (innermost.promise().m_nested) innermost = innermost.promise().m_nested;
    e.current = innermost;
    e.wait = &innermost.promise().m_wait;
    BeginWait(e);
}

void RoutineRunner::Call(Entry& e) {
    e.executing = true;
    try {
        e.call();
    } catch (...) {
        LogFailure(e, std::current_exception());
        e.ended = true;
        m_sweepNeeded = true;
    }
    e.executing = false;
    if (!e.ended && e.repeatInterval < 0) {
        e.ended = true;
        m_sweepNeeded = true;
    }
    if (e.ended) {
        Release(e);
        return;
    }
    if (e.repeatInterval == 0) {
        e.callWait = NextFrame();
        BeginWait(e);
        return;
    }
    // Keep the time beyond the due moment so the next call comes on the beat, but
    // never more than one interval of it: a hitch costs calls instead of a burst.
    const double late = std::clamp(e.waited - e.callWait.seconds, 0.0, e.repeatInterval);
    e.callWait.seconds = e.repeatInterval;
    BeginWait(e);
    e.waited = late;
}

void RoutineRunner::End(Entry& e) {
    if (e.ended) return;
    e.ended = true;
    m_sweepNeeded = true;
    if (!e.executing) Release(e);  // otherwise Resume / Call / AskCondition release it on return
}

void RoutineRunner::Release(Entry& e) {
    // Take everything out first: the frame's and the call's destructors are game code
    // and may call back into the runner.
    e.wait = nullptr;
    e.current = {};
    const Routine::Handle root = std::exchange(e.root, {});
    std::function<void()> call;
    call.swap(e.call);
    if (root) root.destroy();
}

void RoutineRunner::LogFailure(const Entry& e, const std::exception_ptr& error) const {
    std::string what = "an unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    std::string who = "Routine " + std::to_string(e.id);
    if (e.owner && !e.OwnerGone()) who += " on '" + e.owner->Name() + "'";
    PlatformLog::Error(who + " ended by an exception: " + what);
}

}  // namespace mivo
