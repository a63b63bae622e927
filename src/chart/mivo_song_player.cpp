#include "chart/mivo_song_player.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "chart/audio_offset.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/resources/song_files.h"
#include "platform/routines/routine_runner.h"
#include "platform/routines/routine_wait.h"

namespace mivo {
namespace {

Mivo_SongPlayer* g_instance = nullptr;
// Class-wide song state: read by analytics, ads and score without a player at hand.
std::string g_loadedSongId;
double g_playedTime = 0.0;
float g_songProgress = 0.0f;
int g_currentCheckPoint = 0;
bool g_isWaitingForSongEnd = false;

// Numbers in log lines as the game has always printed them: the shortest text
// that reads back as the same float ("41.3", "1", "0.4").
std::string Num(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
}

float RewindTime() { return SettingManager::GetFloat(SettingName::RewindTime); }

// A negative or NaN start delay (a bad tuning value) counts as none.
double StartDelay() {
    const float delay = SettingManager::GetFloat(SettingName::StartDelay);
    return (std::isnan(delay) || delay < 0.0f) ? 0.0 : static_cast<double>(delay);
}

bool IsPlayingState() {
    const StatesManager* machine = StatesManager::Instance();
    return machine && machine->GAMESTATE() == GameState::Playing;
}

}  // namespace

Mivo_SongPlayer* Mivo_SongPlayer::Instance() { return g_instance; }

SongPlayerHooks& Mivo_SongPlayer::Hooks() {
    static SongPlayerHooks hooks;
    return hooks;
}

const std::string& Mivo_SongPlayer::LoadedSongId() { return g_loadedSongId; }
float Mivo_SongPlayer::GetSongProgress() { return g_songProgress; }
bool Mivo_SongPlayer::IS_WATING_FOR_SONG_END() { return g_isWaitingForSongEnd; }
void Mivo_SongPlayer::CompleteRewind() { OnRewindFinished.Raise(); }

// --- Lifecycle -------------------------------------------------------------------------

void Mivo_SongPlayer::Awake() {
    if (g_instance && g_instance != this) {
        GameSystem::Log(GetGameObject().Name() + ": a song player already lives; destroying this copy",
                        LogLevel::Warning);
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    g_instance = this;
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(StatesManager::OnAppSuspended, [this](bool suspended) { OnAppSuspended(suspended); });
    // The state machine hears the end of the song through this player's event.
    ListenWhileEnabled(OnSongEnd, [] {
        if (StatesManager* machine = StatesManager::Instance()) machine->OnSongEnd();
    });
    StatesManager::Hooks().isSongEndPending = [] { return g_isWaitingForSongEnd; };
    if (HasDevice()) AudioOffset::Apply(*Device());
}

void Mivo_SongPlayer::OnDestroy() {
    if (g_instance != this) return;
    g_instance = nullptr;
    StatesManager::Hooks().isSongEndPending = nullptr;
    m_loading = false;  // an answer still on its way is dropped by the expired token
    // The clip goes with the player: a player made by the next load of "Main"
    // starts with no clip and so loads the song again.
    DropClip();
    g_isWaitingForSongEnd = false;
}

bool Mivo_SongPlayer::IsLive() const { return g_instance == this; }
bool Mivo_SongPlayer::HasDevice() const { return GetEngine().HasAudio(); }
AudioDevice* Mivo_SongPlayer::Device() const { return HasDevice() ? &GetEngine().Audio() : nullptr; }
double Mivo_SongPlayer::Now() const { return GetEngine().GetTime().RealtimeSinceStartup(); }

double Mivo_SongPlayer::ReadPosition() {
    if (m_clip == 0 || !HasDevice()) return 0.0;
    const long long frame = GetEngine().GetTime().FrameCount();
    if (!m_positionFresh || frame != m_positionFrame) {
        m_position = Device()->MusicPosition() + m_pastAudioEnd;
        m_positionFrame = frame;
        m_positionFresh = true;
    }
    return m_position;
}

// --- Per frame ---------------------------------------------------------------------------

void Mivo_SongPlayer::Update() {
    if (!IsLive()) return;
    // Ended here, in Update, in the first frame with nothing left: the clock reads
    // 0 for every reader of this frame, and the audio (resumed now) has advanced by
    // exactly one frame when the next frame reads it.
    if (m_countdown.IsOver(Now())) FinishStartDelay();
    RunOnPastTheAudio();

    const double position = ReadPosition();
    if (m_clip != 0 && IsPlayingState() && position > g_playedTime) {
        g_playedTime = position;
        g_songProgress = m_clipLength > 0.0 ? static_cast<float>(std::min(1.0, position / m_clipLength)) : 0.0f;
        OnSongPlaying.Raise(static_cast<float>(g_playedTime));
    }
    if (g_currentCheckPoint < static_cast<int>(timeCheckPoints.size()) &&
        g_playedTime >= timeCheckPoints[static_cast<std::size_t>(g_currentCheckPoint)]) {
        const int seconds = timeCheckPoints[static_cast<std::size_t>(g_currentCheckPoint)];
        ++g_currentCheckPoint;
        OnSongCheckPoint.Raise(seconds);
    }
    m_audioTime = static_cast<float>(position);
}

void Mivo_SongPlayer::RunOnPastTheAudio() {
    // Audio shorter than its chart (a truncated file, a wrong one) must not hold
    // the notes still for good: once the audio has played out while the song
    // runs, the clock goes on in real time, silent, until the chart is done.
    if (!m_audioRunning || m_clip == 0 || !HasDevice() || Device()->IsMusicPlaying()) return;
    if (Device()->MusicPosition() < m_clipLength) return;
    if (!m_runningOn) {
        // The audio ended during this frame and its time is in its position already.
        m_runningOn = true;
        return;
    }
    if (!m_warnedPastAudioEnd) {
        m_warnedPastAudioEnd = true;
        PlatformLog::Warning(GetGameObject().Name() + ": the audio of song '" + g_loadedSongId + "' ends at " +
                             Num(m_clipLength) + " s, before its chart; the song runs on silent");
    }
    m_pastAudioEnd += GetEngine().GetTime().UnscaledDeltaTimeExact();
    PositionMoved();
}

void Mivo_SongPlayer::SetSongPosition(double seconds) {
    if (m_clip == 0 || !HasDevice()) return;
    // Past the audio's end only the silent run-on moves; the audio waits at its end.
    m_pastAudioEnd = std::max(0.0, seconds - m_clipLength);
    m_runningOn = false;
    Device()->SetMusicPosition(std::min(seconds, m_clipLength));
    PositionMoved();
}

void Mivo_SongPlayer::PauseAudio() {
    m_audioRunning = false;
    if (m_clip != 0 && HasDevice()) Device()->PauseMusic();
    PositionMoved();
}

// --- Loading -------------------------------------------------------------------------------

bool Mivo_SongPlayer::BuildLocation(const SongInfo& song, std::string& location, std::string& error) const {
    if (song.fileAudio.empty()) {
        error = "the song names no audio file";
        return false;
    }
    if (song.isLocal) {
        if (!Resources::IsAbsolutePath(song.fileAudio)) {
            GameSystem::Log("Not qualified path, built-in song: " + song.fileAudio, LogLevel::Warning);
        } else if (GameSystem::IsEditor()) {
            // The phones hand the loader a "file://" address; the desktop loader takes
            // the path itself.
            GameSystem::Log("Add platforms here", LogLevel::Warning);
        }
    }
    const Resources* resources = GetEngine().HasResources() ? &GetEngine().GetResources() : nullptr;
    const SongFilePath audio = SongAudioPath(resources, song.fileAudio, song.fileData, song.isLocal);
    if (!audio.path) {
        error = audio.problem;
        return false;
    }
    location = *audio.path;
    return true;
}

void Mivo_SongPlayer::LoadSong(const SongInfo& song, LoadComplete onComplete, LoadFailed onFailed) {
    if (!IsLive()) {
        PlatformLog::Error(GetGameObject().Name() + ": LoadSong on a song player copy that is going away; song '" +
                           song.id + "' not loaded");
        if (onFailed) onFailed("song player copy");
        return;
    }
    if (m_loading && m_load.id == song.id) {
        // Asked again while its audio is on the way: one request, every caller told.
        m_load.onComplete.push_back(std::move(onComplete));
        m_load.onFailed.push_back(std::move(onFailed));
        return;
    }
    if (m_loading) {
        GameSystem::Log("Audio of song '" + m_load.id + "' still loading when song '" + song.id +
                            "' was asked for: the first is dropped",
                        LogLevel::Warning);
        m_loading = false;  // its answer finds a newer serial and is released
    }
    if (!song.id.empty() && song.id == g_loadedSongId && m_clip != 0) {
        if (onComplete) onComplete();
        return;
    }

    std::string location;
    std::string error;
    if (!BuildLocation(song, location, error)) {
        PendingLoad failed;
        failed.id = song.id;
        failed.location = song.fileAudio;
        failed.onFailed.push_back(std::move(onFailed));
        FailLoad(std::move(failed), error);
        return;
    }
    if (!HasDevice()) {
        PendingLoad failed;
        failed.id = song.id;
        failed.location = location;
        failed.onFailed.push_back(std::move(onFailed));
        FailLoad(std::move(failed), "no audio device");
        return;
    }

    GameSystem::Log(GetGameObject().Name() + " Mp3 path is: " + location, LogLevel::Debug);
    m_load = PendingLoad{};
    m_load.serial = m_nextLoadSerial++;
    m_load.id = song.id;
    m_load.location = location;
    m_load.onComplete.push_back(std::move(onComplete));
    m_load.onFailed.push_back(std::move(onFailed));
    m_loading = true;

    // The answer comes in a later frame: the player (or this whole scene) may be
    // gone by then, and a clip nobody holds must still go back to the device.
    AudioDevice* device = Device();
    const std::weak_ptr<const bool> alive = m_lifeToken;
    const int serial = m_load.serial;
    device->RequestClip(location, [this, device, alive, serial](bool ok, AudioClipId clip, const std::string& reason) {
        if (alive.expired()) {
            if (ok) device->ReleaseClip(clip);
            return;
        }
        OnClipAnswered(serial, ok, clip, reason);
    });
}

void Mivo_SongPlayer::OnClipAnswered(int serial, bool ok, AudioClipId clip, const std::string& error) {
    if (!m_loading || serial != m_load.serial) {
        if (ok) Device()->ReleaseClip(clip);  // superseded (already logged)
        return;
    }
    PendingLoad load = std::move(m_load);
    m_load = PendingLoad{};
    m_loading = false;
    if (!ok) {
        FailLoad(std::move(load), error);
        return;
    }
    AudioDevice& device = *Device();
    const AudioClipId old = m_clip;
    device.SetMusic(clip);
    if (old != 0) device.ReleaseClip(old);
    m_clip = clip;
    m_clipLength = device.ClipLength(clip);
    m_warnedPastAudioEnd = false;
    PrimeAtZero();
    g_loadedSongId = load.id;
    for (LoadComplete& done : load.onComplete) {
        if (done) done();
    }
    GameSystem::Log("Clip length " + Num(m_clipLength) + " seconds", LogLevel::Debug);
}

void Mivo_SongPlayer::FailLoad(PendingLoad load, const std::string& reason) {
    // Straight to the platform log: a song that cannot sound must never go unnoticed,
    // whatever the game's log level.
    PlatformLog::Error(GetGameObject().Name() + ": could not load the audio of song '" + load.id + "' (" +
                       load.location + "): " + reason);
    // Nothing may look loaded afterwards: no clip (the clock reports "no audioSource"
    // instead of standing at 0 as if paused) and no loaded id (asking again retries).
    DropClip();
    for (LoadFailed& failed : load.onFailed) {
        if (failed) failed(reason);
    }
}

void Mivo_SongPlayer::DropClip() {
    if (m_clip != 0 && HasDevice()) Device()->ReleaseClip(m_clip);
    m_clip = 0;
    m_clipLength = 0.0;
    m_audioRunning = false;
    m_pastAudioEnd = 0.0;
    m_runningOn = false;
    g_loadedSongId.clear();
    PositionMoved();
}

void Mivo_SongPlayer::PrimeAtZero() {
    if (m_clip == 0 || !HasDevice()) return;
    AudioDevice& device = *Device();
    m_audioRunning = false;
    m_pastAudioEnd = 0.0;
    m_runningOn = false;
    device.SetMusicPosition(0.0);
    device.PlayMusic();
    device.PauseMusic();
    PositionMoved();
}

void Mivo_SongPlayer::ResumeAudio() {
    if (m_clip == 0 || !HasDevice()) return;
    m_audioRunning = true;
    // PlayMusic continues a paused clip and plays a stopped one from its position,
    // but one at its end from 0: there the silent run-on continues instead.
    AudioDevice& device = *Device();
    m_runningOn = device.MusicPosition() >= m_clipLength;
    if (!device.IsMusicPlaying() && !m_runningOn) device.PlayMusic();
    PositionMoved();
}

// --- Clocks ------------------------------------------------------------------------------------

double Mivo_SongPlayer::GetSongTime() { return ReadPosition(); }

double Mivo_SongPlayer::GetCurrentSongTime() {
    if (m_clip == 0 || !HasDevice()) {
        GameSystem::Log("GetCurrentSongTime:no audioSource", LogLevel::Error);
        return 0.0;
    }
    const double position = ReadPosition();
    GameSystem::Log("GetCurrentSongTime = " + Num(position), LogLevel::Debug);
    return position;
}

double Mivo_SongPlayer::GetSongClock() {
    const double position = ReadPosition();
    if (m_countdown.IsRunning()) return position - m_countdown.Remaining(Now());
    // Before the first start the notes stand where the countdown will take them from.
    if (!m_isGameStarted) return position - StartDelay();
    return position;
}

double Mivo_SongPlayer::GetShownClock() {
    const double clock = GetSongClock();
    const bool countdownRuns = m_countdown.IsRunning() && !m_countdown.IsPaused();
    const bool musicRuns = m_clip != 0 && HasDevice() && Device()->IsMusicPlaying();
    return countdownRuns || musicRuns ? clock + GetEngine().GetTime().PresentLead() : clock;
}

float Mivo_SongPlayer::GetPlayedTime() const {
    GameSystem::Log("GetPlayedTime:" + Num(g_playedTime), LogLevel::Debug);
    return static_cast<float>(g_playedTime);
}

// --- Reacting to the game states ------------------------------------------------------------------

void Mivo_SongPlayer::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::Restart:
            ResetSong();
            break;
        case GameState::ActionPhase:
        case GameState::Failed:
            PauseSong();
            break;
        case GameState::Playing:
            OnGameStatePlaying();
            break;
        case GameState::Paused:
            OnGamePaused();
            break;
        case GameState::Missed:
        case GameState::ShowRevive:
            PauseSong();
            CancelSongEnd();
            break;
        case GameState::Continue:
        case GameState::Revive:
            RewindAudio(static_cast<float>(GetSongTime() - RewindTime()));
            break;
        case GameState::Resume:
            RewindAudio(ResumeTarget());
            break;
        default:
            break;
    }
}

float Mivo_SongPlayer::ResumeTarget() {
    const float target = m_pausedPosition - RewindTime();
    const double position = GetSongTime();
    // The furthest paused position stops repeated pauses from creeping backwards,
    // but after a miss's rewind the song may be paused short of it: rewinding
    // "to" a point ahead would skip a stretch of the song.
    if (target > position) {
        GameSystem::Log("Resume: paused position " + Num(m_pausedPosition) + " is ahead of the song at " +
                            Num(position) + "; resuming from the song's position",
                        LogLevel::Debug);
        return static_cast<float>(position);
    }
    return target;
}

void Mivo_SongPlayer::OnGameStatePlaying() {
    CancelPreview();
    const double delay = StartDelay();
    GameSystem::Log("OnGameStatePlaying", LogLevel::Debug);
    if (m_countdown.IsRunning()) {
        GameSystem::Log("Resume delayPlayingStarted", LogLevel::Debug);
        m_countdown.Resume(Now());
        return;
    }
    if (m_isGameStarted) {
        PlaySong();
        return;
    }
    GameSystem::Log("Start playing with delay:" + Num(delay), LogLevel::Debug);
    m_isGameStarted = true;
    if (delay <= 0.0) {
        // Nothing to count: started now, the audio has advanced one frame when the
        // next frame reads it, as after a countdown.
        FinishStartDelay();
        return;
    }
    m_countdown.Start(delay, Now());
}

void Mivo_SongPlayer::FinishStartDelay() {
    m_countdown.Stop();
    if (Hooks().songStart) Hooks().songStart();
    PlaySong();
}

void Mivo_SongPlayer::OnGamePaused() {
    if (m_countdown.IsRunning()) {
        GameSystem::Log("OnGamePaused:delayPlayingStarted", LogLevel::Debug);
        m_countdown.Pause(Now());
        return;
    }
    const StatesManager* machine = StatesManager::Instance();
    if (machine && machine->LASTSTATE() == GameState::Playing) PauseSong();
}

void Mivo_SongPlayer::OnAppSuspended(bool suspended) {
    if (suspended) {
        const double now = Now();
        if (m_countdown.IsRunning() && !m_countdown.IsPaused()) {
            m_countdown.Pause(now);
            m_suspendPausedCountdown = true;
        }
        if (m_audioRunning) {
            PauseSong();
            m_suspendPausedAudio = true;
        }
        Mute();
        return;
    }
    UnMute();
    // Normally the machine has just entered Paused: play then continues through
    // Resume -> Playing. Still in Playing (the end of the song is pending), the
    // song goes on from exactly where it stopped.
    if (IsPlayingState()) {
        if (m_suspendPausedCountdown) m_countdown.Resume(Now());
        if (m_suspendPausedAudio) ResumeAudio();
    }
    m_suspendPausedCountdown = false;
    m_suspendPausedAudio = false;
}

// --- Transport -------------------------------------------------------------------------------------

void Mivo_SongPlayer::PlaySong() {
    GameSystem::Log("Song playing started", LogLevel::Debug);
    ResumeAudio();
    StopFade();
    m_fadingElapsed = 0.0f;
    m_fade = GetEngine().Routines().Start(FadingAudio(RewindTime(), minimum_sound_fadein, 1.0f), &GetGameObject());
    // No tuning panel in this build records the song's start.
    GameSystem::Log("Test Manager in Gameplay Scene is null", LogLevel::Debug);
}

Routine Mivo_SongPlayer::FadingAudio(double duration, float start, float end) {
    if (HasDevice()) Device()->SetMusicVolume(start);
    while (m_fadingElapsed < duration) {
        co_await NextFrame();
        m_fadingElapsed += GetEngine().GetTime().DeltaTime();
        const double t = std::clamp(static_cast<double>(m_fadingElapsed) / duration, 0.0, 1.0);
        if (HasDevice()) Device()->SetMusicVolume(start + static_cast<float>(t) * (end - start));
    }
    if (HasDevice()) Device()->SetMusicVolume(end);
}

void Mivo_SongPlayer::StopFade() { m_fade.Stop(); }

void Mivo_SongPlayer::PauseSong() {
    const double position = GetCurrentSongTime();
    if (position > m_pausedPosition) {
        m_pausedPosition = static_cast<float>(position);
        GameSystem::Log("OnGamePaused:new pausedPosition=" + Num(m_pausedPosition), LogLevel::Debug);
    } else {
        GameSystem::Log("OnGamePaused:last pausedPosition=" + Num(m_pausedPosition), LogLevel::Debug);
    }
    PauseAudio();
    // A pause stops the song clock whole: left running, the countdown would start
    // the audio in the middle of a miss or a failure.
    m_countdown.Pause(Now());
}

void Mivo_SongPlayer::UnPauseSong() {
    if (m_countdown.IsRunning()) {
        m_countdown.Resume(Now());
        return;
    }
    ResumeAudio();
}

void Mivo_SongPlayer::ResetSong() {
    GameSystem::Log("Reset Song", LogLevel::Debug);
    m_isGameStarted = false;
    // A countdown paused before going Home must not live on into the next start.
    m_countdown.Stop();
    m_pausedPosition = -1.0f;
    PrimeAtZero();
    g_currentCheckPoint = 0;
    g_playedTime = 0.0;
    g_songProgress = 0.0f;
    g_isWaitingForSongEnd = false;
    m_endWait.Stop();
    m_rewindWait.Stop();
    StopFade();
}

void Mivo_SongPlayer::SkipTo(float time) {
    GameSystem::Log("Skip to " + Num(time), LogLevel::Debug);
    SetSongPosition(std::isnan(time) ? 0.0 : std::clamp(static_cast<double>(time), 0.0, m_clipLength));
}

void Mivo_SongPlayer::Mute() {
    StopFade();  // a fade would turn the volume up again
    if (HasDevice()) Device()->SetMusicVolume(0.0f);
}

void Mivo_SongPlayer::UnMute() {
    if (HasDevice()) Device()->SetMusicVolume(1.0f);
}

void Mivo_SongPlayer::RewindAudio(float position) {
    GameSystem::Log("RewindAudio:" + Num(position), LogLevel::Debug);
    PauseAudio();
    // The song is as long as its audio, or as far as it has run on past it.
    const float songLength = static_cast<float>(m_clipLength + m_pastAudioEnd);
    const float target = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, songLength);
    const double old = ReadPosition();
    SetSongPosition(target);
    const float rewound = static_cast<float>(old - target);
    OnRewindStarted.Raise(rewound, target);

    // A newer rewind replaces the wait of an older one: one finish per rewind series.
    m_rewindWait.Stop();
    const double wait = std::max(0.0, static_cast<double>(rewound)) + rewindExtraWaitSeconds;
    m_rewindWait = GetEngine().Routines().DelayCall(
        wait,
        [wait] {
            GameSystem::Log("Rewind Finished after " + Num(wait), LogLevel::Debug);
            OnRewindFinish.Raise();
            CompleteRewind();
        },
        TimeKind::Real, &GetGameObject());
}

// --- End of song -------------------------------------------------------------------------------------

void Mivo_SongPlayer::OnLastNoteHit() {
    GameSystem::Log("Unpause in mivo_songPlayer, waiting for song end", LogLevel::Debug);
    g_isWaitingForSongEnd = true;
    m_endWait.Stop();
    m_endWait = GetEngine().Routines().DelayCall(
        songEndWaitSeconds,
        [this] {
            g_isWaitingForSongEnd = false;
            PauseAudio();
            GameSystem::Log("Invoke song end", LogLevel::Debug);
            OnSongEnd.Raise();
            CancelPreview();
        },
        TimeKind::Real, &GetGameObject());
}

void Mivo_SongPlayer::CancelSongEnd() {
    if (!m_endWait.IsRunning()) return;
    m_endWait.Stop();
    g_isWaitingForSongEnd = false;
    GameSystem::Log("Song end coroutine stopped.", LogLevel::Debug);
    OnEndSongWaitStopped.Raise();
}

void Mivo_SongPlayer::StopDelayedRoutines() {
    m_endWait.Stop();
    g_isWaitingForSongEnd = false;
    m_rewindWait.Stop();
    CancelPreview();
    StopFade();
}

// --- Previews and ads ------------------------------------------------------------------------------------

void Mivo_SongPlayer::CancelPreview() {
    ++m_previewSerial;
    m_previewWait.Stop();
}

void Mivo_SongPlayer::PreviewSong(const SongInfo& song) {
    CancelPreview();
    PauseSong();
    const int serial = m_previewSerial;
    const float start = song.previewStart;
    if (!song.id.empty() && song.id == g_loadedSongId && m_clip != 0) {
        SchedulePreviewStart(start, serial);
        return;
    }
    LoadSong(song, [this, start, serial] { SchedulePreviewStart(start, serial); });
}

void Mivo_SongPlayer::SchedulePreviewStart(float previewStart, int previewSerial) {
    if (previewSerial != m_previewSerial) return;  // cancelled while the audio loaded
    m_previewWait = GetEngine().Routines().DelayCall(
        previewDelaySeconds,
        [this, previewStart] {
            GameSystem::Log("StartPreview", LogLevel::Debug);
            SkipTo(previewStart);
            PlaySong();
        },
        TimeKind::Game, &GetGameObject());
}

void Mivo_SongPlayer::StopPreview() {
    PauseAudio();
    CancelPreview();
}

void Mivo_SongPlayer::PauseForAd() {
    GetEngine().GetTime().SetTimeScale(0.0f);
    StopPreview();
}

void Mivo_SongPlayer::ResumeAfterAd() { GetEngine().GetTime().SetTimeScale(1.0f); }

}  // namespace mivo
