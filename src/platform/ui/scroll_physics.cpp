#include "platform/ui/scroll_physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Closer than this to its end, a spring that has nearly stopped is put exactly on
// the end: a tenth of a reference pixel is invisible at any scale.
constexpr float kSettleDistance = 0.1f;

bool Finite(float v) { return std::isfinite(v); }

float Checked(float value, bool ok, float fallback, const char* name) {
    if (ok) return value;
    PlatformLog::Warning(std::string("scroll settings: ") + name + " " + std::to_string(value) +
                         " is out of range; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

ScrollPhysics::ScrollPhysics(ScrollPhysicsSettings settings) { SetSettings(settings); }

void ScrollPhysics::SetSettings(ScrollPhysicsSettings s) {
    const ScrollPhysicsSettings d;
    s.decelerationRate = Checked(s.decelerationRate,
                                 Finite(s.decelerationRate) && s.decelerationRate > 0 && s.decelerationRate < 1,
                                 d.decelerationRate, "decelerationRate");
    s.elasticity = Checked(s.elasticity, Finite(s.elasticity) && s.elasticity > 0, d.elasticity, "elasticity");
    s.velocityWindow = Checked(s.velocityWindow, Finite(s.velocityWindow) && s.velocityWindow > 0,
                               d.velocityWindow, "velocityWindow");
    s.restSpeed = Checked(s.restSpeed, Finite(s.restSpeed) && s.restSpeed >= 0, d.restSpeed, "restSpeed");
    m_settings = s;
    SetOverscroll(s.overscroll);
    if (!m_settings.inertia) m_velocity = 0;
}

void ScrollPhysics::SetOverscroll(ScrollOverscroll overscroll) {
    m_settings.overscroll = overscroll;
    if (overscroll == ScrollOverscroll::Clamped && Overscroll() != 0) {
        m_offset = ClampToRange(m_offset);
        m_velocity = 0;
        if (m_dragging) Regrab();
    }
}

void ScrollPhysics::SetExtents(float contentSize, float viewportSize) {
    if (!Finite(contentSize) || contentSize < 0 || !Finite(viewportSize) || viewportSize < 0) {
        PlatformLog::Warning("scroll extents: content " + std::to_string(contentSize) + " and viewport " +
                             std::to_string(viewportSize) + " must be lengths of 0 or more; using 0 for the bad ones");
        if (!Finite(contentSize) || contentSize < 0) contentSize = 0;
        if (!Finite(viewportSize) || viewportSize < 0) viewportSize = 0;
    }
    m_content = contentSize;
    m_viewport = viewportSize;
    if (m_settings.overscroll == ScrollOverscroll::Clamped && Overscroll() != 0) {
        m_offset = ClampToRange(m_offset);
        m_velocity = 0;
    }
    if (m_animating) m_animTo = ClampToRange(m_animTo);
}

float ScrollPhysics::MaxOffset() const { return std::max(0.0f, m_content - m_viewport); }

float ScrollPhysics::Overscroll() const {
    if (m_offset < 0) return m_offset;
    const float max = MaxOffset();
    if (m_offset > max) return m_offset - max;
    return 0;
}

bool ScrollPhysics::IsMoving() const {
    if (m_dragging) return false;
    return m_animating || m_velocity != 0 ||
           (m_settings.overscroll == ScrollOverscroll::Elastic && Overscroll() != 0);
}

float ScrollPhysics::ClampToRange(float offset) const { return std::clamp(offset, 0.0f, MaxOffset()); }

float ScrollPhysics::Stretch(float pull) const {
    if (m_viewport <= 0 || pull <= 0) return 0;
    return m_viewport * (1.0f - 1.0f / (1.0f + kRubberStiffness * pull / m_viewport));
}

float ScrollPhysics::Unstretch(float shown) const {
    if (m_viewport <= 0 || shown <= 0) return 0;
    // The band never shows a whole viewport; an offset set there from outside
    // (a spring's overshoot after a hard fling) counts as nearly a whole one.
    const float share = std::min(shown / m_viewport, 0.999f);
    return m_viewport / kRubberStiffness * (1.0f / (1.0f - share) - 1.0f);
}

float ScrollPhysics::ShownFromRaw(float raw) const {
    if (m_settings.overscroll == ScrollOverscroll::Clamped) return ClampToRange(raw);
    const float max = MaxOffset();
    if (raw < 0) return -Stretch(-raw);
    if (raw > max) return max + Stretch(raw - max);
    return raw;
}

float ScrollPhysics::RawFromShown(float shown) const {
    const float max = MaxOffset();
    if (shown < 0) return -Unstretch(-shown);
    if (shown > max) return max + Unstretch(shown - max);
    return shown;
}

void ScrollPhysics::BeginDrag(float pointer, double now) {
    m_animating = false;
    m_velocity = 0;
    m_dragging = true;
    m_lastPointer = pointer;
    Regrab();
    m_samples.clear();
    m_samples.push_back({now, m_offset});
}

void ScrollPhysics::Regrab() {
    m_grabPointer = m_lastPointer;
    m_grabRaw = RawFromShown(m_offset);
}

void ScrollPhysics::Drag(float pointer, double now) {
    if (!m_dragging || !Finite(pointer)) return;
    m_lastPointer = pointer;
    const float raw = m_grabRaw - (pointer - m_grabPointer);
    m_offset = ShownFromRaw(raw);
    // Held at an end, the content answers the finger's way back at once instead
    // of waiting for it to return as far as it went past.
    if (m_offset != raw && m_settings.overscroll == ScrollOverscroll::Clamped) Regrab();
    m_samples.push_back({now, m_offset});
    PruneSamples(now);
}

void ScrollPhysics::EndDrag(double now) {
    if (!m_dragging) return;
    m_samples.push_back({now, m_offset});
    m_velocity = m_settings.inertia ? ReleaseVelocity(now) : 0.0f;
    m_dragging = false;
    m_samples.clear();
    if (std::abs(m_velocity) < m_settings.restSpeed) m_velocity = 0;
}

void ScrollPhysics::PruneSamples(double now) {
    // Keep the newest sample at or before the window's start: the offset at the
    // window's start is read between it and the next one.
    const double start = now - m_settings.velocityWindow;
    while (m_samples.size() >= 2 && m_samples[1].time <= start) m_samples.pop_front();
}

float ScrollPhysics::ReleaseVelocity(double now) {
    PruneSamples(now);
    if (m_samples.size() < 2) return 0;
    const double start = now - m_settings.velocityWindow;
    double baseTime = m_samples[0].time;
    double baseOffset = m_samples[0].offset;
    if (baseTime < start) {
        const Sample& a = m_samples[0];
        const Sample& b = m_samples[1];
        const double t = (b.time > a.time) ? (start - a.time) / (b.time - a.time) : 1.0;
        baseTime = start;
        baseOffset = a.offset + (b.offset - a.offset) * t;
    }
    const double span = now - baseTime;
    if (span < 1e-4) return 0;
    return static_cast<float>((m_offset - baseOffset) / span);
}

void ScrollPhysics::Update(float dt) {
    if (m_dragging || !(dt > 0) || !Finite(dt)) return;
    if (m_animating) {
        m_animElapsed += dt;
        const float t = std::min(1.0f, m_animElapsed / m_animDuration);
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        m_offset = m_animFrom + (m_animTo - m_animFrom) * eased;
        if (t >= 1.0f) {
            m_offset = m_animTo;
            m_animating = false;
        }
        return;
    }
    if (m_settings.overscroll == ScrollOverscroll::Elastic && Overscroll() != 0) {
        SpringBack(dt);
    } else if (m_velocity != 0) {
        Coast(dt);
    }
}

void ScrollPhysics::Coast(float dt) {
    if (!m_settings.inertia) {
        m_velocity = 0;
        return;
    }
    // v(t) = v0 e^(k t) with k = ln(rate): exact over any step, so a glide covers
    // the same distance at 30 and at 144 frames per second.
    const double k = std::log(static_cast<double>(m_settings.decelerationRate));
    const double decay = std::exp(k * dt);
    m_offset += static_cast<float>(m_velocity * (decay - 1.0) / k);
    m_velocity = static_cast<float>(m_velocity * decay);
    if (std::abs(m_velocity) < m_settings.restSpeed) m_velocity = 0;
    if (m_settings.overscroll == ScrollOverscroll::Clamped && Overscroll() != 0) {
        m_offset = ClampToRange(m_offset);
        m_velocity = 0;
    }
}

void ScrollPhysics::SpringBack(float dt) {
    // Critically damped spring towards the nearer end, solved exactly:
    // x(t) = (x0 + (v0 + w x0) t) e^(-w t).
    const float end = m_offset < 0 ? 0.0f : MaxOffset();
    const double w = 2.0 / m_settings.elasticity;
    const double x0 = m_offset - end;
    const double v0 = m_velocity;
    const double c = v0 + w * x0;
    const double e = std::exp(-w * dt);
    const double x1 = (x0 + c * dt) * e;
    const double v1 = (v0 - w * c * dt) * e;
    m_offset = end + static_cast<float>(x1);
    m_velocity = static_cast<float>(v1);
    // Settled when it is near and would not visibly move in another step like this
    // one. Far down a long list a float cannot hold a tenth of a unit (a list 1.6
    // million units long steps by 0.125), so waiting for the speed alone to fade
    // would leave the spring stuck one step off the end, moving for ever.
    if (std::abs(x1) < kSettleDistance && std::abs(v1) * dt < kSettleDistance) {
        m_offset = end;
        m_velocity = 0;
    }
}

void ScrollPhysics::SetOffset(float offset) {
    if (!Finite(offset)) {
        PlatformLog::Warning("scroll: offset " + std::to_string(offset) + " is not a number; the content stays");
        return;
    }
    m_animating = false;
    m_velocity = 0;
    m_offset = ClampToRange(offset);
    if (m_dragging) {
        // The finger goes on from the new place instead of pulling it back.
        Regrab();
        m_samples.clear();
    }
}

void ScrollPhysics::AnimateTo(float offset, float duration) {
    if (m_dragging) return;
    if (!Finite(offset)) {
        SetOffset(offset);
        return;
    }
    if (!(duration > 0) || !Finite(duration)) {
        SetOffset(offset);
        return;
    }
    m_velocity = 0;
    m_animating = true;
    m_animFrom = m_offset;
    m_animTo = ClampToRange(offset);
    m_animDuration = duration;
    m_animElapsed = 0;
}

void ScrollPhysics::Stop() {
    m_animating = false;
    m_velocity = 0;
}

}  // namespace mivo
