/*
 * Turns a manager pointer and a serial number into changes on the matching tween record. Each
 * setting looks the record up, edits it in place and returns a copy of the handle, so a chain
 * carries on even when the tween is gone. The manager picks the edits up when it next advances the
 * tween; only From() and a completing Kill() run the tween's setter at once.
 */
#include "platform/tween/tween_handle.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/log/platform_log.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_record.h"

namespace mivo {

// Each call finds its tween again: a handle may be kept past the tween's end.
TweenRecord* TweenHandle::Record() const {
    TweenRecord* r = m_manager ? m_manager->Find(m_serial) : nullptr;
    // An ended record stays in the manager's list until its sweep, so finding it is not enough.
    return r && !r->ended ? r : nullptr;
}

TweenHandle TweenHandle::SetId(TweenId id) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    r->id = std::move(id);
    return *this;
}

TweenHandle TweenHandle::SetDelay(double seconds) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    // Advance counts delayLeft down before it moves the value, so a delay set now would freeze the
    // tween midway.
    if (r->started) {
        PlatformLog::Warning("Tween: SetDelay after the tween started; ignored");
        return *this;
    }
    r->delayLeft = seconds > 0 ? seconds : 0;  // also NaN
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    r->ease = ease;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    r->onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::SetRealTime(bool realTime) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    r->realTime = realTime;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int plays, LoopType type) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    // -5 becomes -1 (forever), 0 becomes 1, 3 stays 3.
    r->plays = plays < 0 ? -1 : std::max(plays, 1);
    r->loopType = type;
    return *this;
}

TweenHandle TweenHandle::From(float value) const { return SetFrom(&value, 1); }

TweenHandle TweenHandle::From(Vec2 value) const {
    const float channels[] = {value.x, value.y};
    return SetFrom(channels, 2);
}

TweenHandle TweenHandle::From(Color value) const {
    const float channels[] = {value.r, value.g, value.b, value.a};
    return SetFrom(channels, 4);
}

TweenHandle TweenHandle::SetFrom(const float* channels, int count) const {
    TweenRecord* r = Record();
    if (!r) return *this;
    // An alpha tween has one channel, so it takes From(float), not From(Color).
    if (count != r->channelCount) {
        assert(false && "Tween From() with a value of another kind");
        PlatformLog::Error("Tween: From() given a value of another kind than the tween's; ignored");
        return *this;
    }
    if (r->started) {
        PlatformLog::Warning("Tween: From() after the tween started; ignored");
        return *this;
    }
    std::copy(channels, channels + count, r->from.begin());
    r->fromGiven = true;
    // Record() does not check the owner, and the setter may reach into a destroyed object.
    if (!r->OwnerGone()) r->write(r->from);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (m_manager) m_manager->KillSerial(m_serial, complete);
}

void TweenHandle::Pause() const {
    // Advance returns early while this is set, so a running delay stands still too.
    if (TweenRecord* r = Record()) r->paused = true;
}

void TweenHandle::Resume() const {
    if (TweenRecord* r = Record()) r->paused = false;
}

bool TweenHandle::IsActive() const {
    const TweenRecord* r = Record();
    // Live() also checks the owner, so this turns false before the next Update marks the tween
    // ended.
    return r && r->Live();
}

}  // namespace mivo
