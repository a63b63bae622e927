/*
 * Ramps the track's volume in a per-frame routine; Start replaces a running ramp, and m_elapsed
 * carries its progress.
 */
#include "playback/song_fade.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/routines/routine_runner.h"
#include "platform/routines/routine_wait.h"
#include "playback/song_track.h"

namespace mivo {

void SongFade::Start(double duration, float start, float end) {
    Stop();
    m_elapsed = 0.0f;
    m_fade = m_owner.GetEngine().Routines().Start(Run(duration, start, end), &m_owner.GetGameObject());
}

Routine SongFade::Run(double duration, float start, float end) {
    m_track.SetVolume(start);
    while (m_elapsed < duration) {
        co_await NextFrame();
        m_elapsed += m_owner.GetEngine().GetTime().DeltaTime();
        // From 0.5 to 1 over 2 s, 0.5 s elapsed gives t = 0.25 and volume 0.625. The clamp keeps a
        // long last frame from overshooting; a zero duration skips the loop.
        const double t = std::clamp(static_cast<double>(m_elapsed) / duration, 0.0, 1.0);
        m_track.SetVolume(start + static_cast<float>(t) * (end - start));
    }
    m_track.SetVolume(end);
}

}  // namespace mivo
