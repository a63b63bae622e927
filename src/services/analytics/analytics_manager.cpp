/*
 * Collects moments from static game events and direct calls, turns each into a named parameter
 * list and passes it through Send, the one gate where numbering, time stamping and text cutting
 * happen. Song, ad and funnel methods differ mainly in what they count and attach; LogEvent,
 * SendFnEvent and SendFnSongEvent all end in Send. From there an event goes to Deliver, or into
 * m_waiting until Initialize hands the queue over. The settings' key-value store holds the
 * sequence number, the counters and the funnel flags. Context such as song, location and play type
 * is read when an event is built, so it must be set before the event is raised.
 */
#include "services/analytics/analytics_manager.h"

#include <cmath>
#include <cstdio>

#include "catalogue/song_manager.h"
#include "cats/cat_swipe_control.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"
#include "playback/mivo_song_player.h"
#include "services/ads/ads_manager.h"
#include "services/analytics/analytics_text.h"
#include "services/analytics/track_counter.h"

namespace mivo {
namespace {

// "0.0": seconds with one decimal, as the dashboards group play times.
std::string OneDecimal(double seconds) {
    // snprintf never writes past the buffer and ends the text with a zero, so an extremely large
    // value would be cut rather than overflow. 75.26 becomes "75.3" and 0 becomes "0.0".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::string SwipeText(CatSwipeControl::SwipeType side) {
    return side == CatSwipeControl::SwipeType::LEFT ? "LEFT" : "RIGHT";
}

// Asked before the multi-line debug texts are put together, so that their string building costs
// nothing at quieter log levels.
bool DebugLinesWritten() {
    const LogLevel level = GameSystem::ConfiguredLogLevel();
    return level == LogLevel::Debug || level == LogLevel::Verbose;
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() { return LiveService<AnalyticsManager>(); }

bool AnalyticsManager::IsEnabled() { return SettingManager::GetBool(SettingName::Analytics); }

// The counters, the sequence number and the funnel flags share this store with the settings, so a
// new key must not clash with a setting or an event name.
KeyValueStore& AnalyticsManager::Store() const { return SettingManager::Store(); }

// A null sink is dropped here, which is why the loops over m_sinks call through the pointer
// without checking it. Sinks get events in the order they were added, and one added after
// Initialize() misses whatever was delivered before.
void AnalyticsManager::AddSink(std::unique_ptr<AnalyticsSink> sink) {
    if (sink) m_sinks.push_back(std::move(sink));
}

// --- Life ------------------------------------------------------------------------------------

void AnalyticsManager::Awake() {
    // The early return matters as much as the removal: a second copy that went on to subscribe
    // would count and send the same moments again.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log("AnalyticsManager: another one is live; this copy on " + GetGameObject().Name() +
                            " removes itself",
                        LogLevel::Warning);
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    // Unknown names fall back to "others" and "home" instead of being ignored, so a new song does
    // not carry the location or play type of the one before.
    ListenWhileEnabled(StatesManager::OnSongParams, [this](std::string_view location, std::string_view playType) {
        SetSongParams(SongLocationNamed(location).value_or(SongLocation::others),
                      PlayTypeNamed(playType).value_or(PlayType::home));
    });
    // Unlike the song parameters, an unknown ads location leaves the previous one in force and
    // only logs a warning.
    ListenWhileEnabled(StatesManager::OnAdsLocation, [this](std::string_view location) {
        if (auto known = AdsLocationNamed(location)) {
            SetAdLocation(*known);
        } else {
            GameSystem::Log("Analytics: unknown ads location \"" + std::string(location) + "\" ignored",
                            LogLevel::Warning);
        }
    });
    ListenWhileEnabled(StatesManager::OnFnEvent, [this](std::string_view name) {
        if (auto known = FnEventNamed(name)) {
            SendFnEvent(*known);
        } else {
            GameSystem::Log("Analytics: unknown funnel step \"" + std::string(name) + "\" ignored",
                            LogLevel::Warning);
        }
    });
    ListenWhileEnabled(StatesManager::OnSongFail, [this] { SongFail(); });
    ListenWhileEnabled(StatesManager::OnSongEnded, [this] { SongEnd(); });
    // Two separate decisions share this handler. With a last state of Home, a change to
    // ActionPhase tries the funnel step and sends song_ap. With Failed, a change to Restart sends
    // song_ap alone. With Restart, a change to ActionPhase tries the funnel step alone, so one
    // retry does not count twice.
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        // Every way into the action phase counts for the funnel, not only the
        // requests that announce it.
        if (state == GameState::ActionPhase) SendFnEvent(FnEvent::fn_song_ap);
        // The gameplay canvas's moment: a song is ready to play from a fresh start.
        if (state != GameState::ActionPhase && state != GameState::Restart) return;
        // Without a state machine the last state reads as None, which matches neither case below,
        // so no song_ap goes out.
        const StatesManager* states = StatesManager::Instance();
        const GameState last = states ? states->LASTSTATE() : GameState::None;
        if (last == GameState::Home || last == GameState::Failed) SongAp();
    });
    ListenWhileEnabled(SongManager::OnAnalyticsSongChanged, [this](const SongInfo& song) { SetSongInfo(song); });
    ListenWhileEnabled(SongManager::OnSongUnlocked, [this](const SongInfo& song) { SongUnlock(song); });
    ListenWhileEnabled(SongManager::OnUnlockFunnel, [this](SongFunnelEvent step, const SongInfo& song) {
        // The cast goes by number, not by name: each SongFunnelEvent value has to equal the
        // FnEvent it stands for. Renumbering one enum without the other would send the wrong step.
        SendFnSongEvent(static_cast<FnEvent>(static_cast<std::int32_t>(step)), &song);
    });
    ListenWhileEnabled(Mivo_SongPlayer::OnSongStart, [this] { SongStart(); });
}

void AnalyticsManager::Initialize() {
    if (m_initialized) return;
    // The flag is set before anything is handed on, so an event raised during the steps below goes
    // straight to Deliver instead of back into the queue.
    m_initialized = true;
    SubscribeOnceReady();
    std::vector<Waiting> waiting;
    // Swapping moves the queue into a local, so the loop below does not walk a member that other
    // methods change.
    waiting.swap(m_waiting);
    // From here on the stored flag written by Deliver guards against repeats. A step that no sink
    // takes is then in neither place and may be sent again when it next happens.
    m_funnelWaiting.clear();
    for (const Waiting& item : waiting) Deliver(item.event, item.funnel);
}

// Must run only once, which the guard in Initialize ensures; a second run would double each ad,
// checkpoint, cat and impression event. The subscriptions are kept in m_readySubscriptions.
void AnalyticsManager::SubscribeOnceReady() {
    // The inner lambda copies the name and both flags, because they are parameters of this helper
    // and gone by the time the ad event fires. Full-screen requests carry no song, the show,
    // finish and click events do, and the video events also carry the reward.
    auto ad = [this](Event<>& event, AdsEvent name, bool songInfo, bool reward) {
        m_readySubscriptions.push_back(
            event.Subscribe([this, name, songInfo, reward] { LogAdEvent(name, songInfo, reward); }));
    };
    ad(AdsEvents::FsAdRequest, AdsEvent::fullads_request, false, false);
    ad(AdsEvents::FsAdRequestFailed, AdsEvent::fullads_request_failed, false, false);
    ad(AdsEvents::FsAdRequestSuccess, AdsEvent::fullads_request_success, false, false);
    ad(AdsEvents::FsAdShowReady, AdsEvent::fullads_show_ready, true, false);
    ad(AdsEvents::FsAdShowNotReady, AdsEvent::fullads_show_notready, true, false);
    ad(AdsEvents::FsAdShowSuccess, AdsEvent::fullads_show, true, false);
    ad(AdsEvents::FsAdShowFailed, AdsEvent::fullads_show_failed, true, false);
    ad(AdsEvents::FsAdFinish, AdsEvent::fullads_finish, true, false);
    ad(AdsEvents::FsAdClick, AdsEvent::fullads_click, true, false);
    ad(AdsEvents::VideoAdShowReady, AdsEvent::videoads_show_ready, true, true);
    ad(AdsEvents::VideoAdShowNotReady, AdsEvent::videoads_show_notready, true, true);
    ad(AdsEvents::VideoAdShowSuccess, AdsEvent::videoads_show, true, true);
    ad(AdsEvents::VideoAdShowFailed, AdsEvent::videoads_show_failed, true, true);
    ad(AdsEvents::VideoAdFinish, AdsEvent::videoads_finish, true, true);
    ad(AdsEvents::VideoAdClick, AdsEvent::videoads_click, true, true);
    m_readySubscriptions.push_back(
        AdsEvents::OnImpression.Subscribe([this](const AdImpression& impression) { OnImpression(impression); }));
    m_readySubscriptions.push_back(
        Mivo_SongPlayer::OnSongCheckPoint.Subscribe([this](int seconds) { OnSongCheckPoint(seconds); }));
    m_readySubscriptions.push_back(CatSwipeControl::OnCharacterTap.Subscribe(
        [this](CatSwipeControl::SwipeType side) { OnCharacterTap(SwipeText(side)); }));
    m_readySubscriptions.push_back(CatSwipeControl::OnCharacterSwipe.Subscribe(
        [this](CatSwipeControl::SwipeType side) { OnCharacterSwipe(SwipeText(side)); }));
}

void AnalyticsManager::Update() {
    const double now = GetEngine().GetTime().RealtimeSinceStartup();
    // Checked on each update, so switching the setting off takes effect without a notification
    // from the settings screen.
    if (!IsEnabled()) {
        // Turned off: what still waits goes unsent.
        m_waiting.clear();
        // Has to be emptied together with m_waiting. A step left here without its queued event
        // would count as on its way and be refused by SendFnEvent until Initialize().
        m_funnelWaiting.clear();
        for (const auto& sink : m_sinks) sink->Discard();
    }
    // Sinks are updated even while analytics is off, after their Discard().
    for (const auto& sink : m_sinks) sink->Update(now);
}

// --- Context ---------------------------------------------------------------------------------

void AnalyticsManager::SetSongParams(SongLocation location, PlayType playType) {
    m_songLocation = location;
    m_playType = playType;
}

// Keeps a copy, so the caller's song need not outlive the call. The pointer from CurrentSongInfo()
// refers to this copy and shows the new song after the next call.
void AnalyticsManager::SetSongInfo(const SongInfo& song) { m_songInfo = song; }

void AnalyticsManager::SetAdLocation(AdsLocation location) { m_adsLocation = location; }

// --- Seams -----------------------------------------------------------------------------------

std::string AnalyticsManager::ConnectionText() const {
    // Mobile data counts as offline: the dashboards split Wi-Fi and cable players
    // from everyone else.
    const Connection kind = connection ? connection() : Connection::LocalAreaNetwork;
    // Both MobileData and None give "offline". With no connection hook set, the default above
    // gives "online".
    return kind == Connection::LocalAreaNetwork ? "online" : "offline";
}

bool AnalyticsManager::IsTutorial() const {
    if (isTutorialSong) return isTutorialSong();
    const SongManager* songs = SongManager::Instance();
    return songs && songs->IsTutorialSong();
}

// A playFacts hook replaces the whole answer, not single fields. Otherwise each live service fills
// in its part, and a missing one leaves the default: 0 seconds, no note, score 0.
AnalyticsManager::PlayFacts AnalyticsManager::Facts() const {
    if (playFacts) return playFacts();
    PlayFacts facts;
    if (const Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) facts.playedSeconds = player->GetPlayedTime();
    facts.progress = Mivo_SongPlayer::GetSongProgress();
    if (const GameplaySceneManager* scene = GameplaySceneManager::Instance()) {
        // An empty label means that no note has been eaten yet. lastEatenNote then stays unset,
        // and ResultData writes empty texts for it.
        if (!scene->LastEatenNoteData().noteLabel.empty()) facts.lastEatenNote = scene->LastEatenNoteData();
    }
    if (const ScoresManager* scores = ScoresManager::Instance()) facts.score = scores->Score();
    return facts;
}

// --- Building blocks -------------------------------------------------------------------------

std::string AnalyticsManager::ConvertUnlock(std::string_view unlock) {
    if (unlock == SongInfo::UNLOCK_ADS) return "ads";
    if (unlock == SongInfo::UNLOCK_CURRENCY) return "currency";
    return "default";  // "Free" and anything unknown
}

// Building the parameters has a side effect: it advances the counter stored under the event's
// name. Call it once for each event that is really sent, and only after checking IsEnabled().
AnalyticsParameters AnalyticsManager::BuildSongParams(SongEvent counter, const SongInfo* song) {
    AnalyticsParameters params;
    const int count = TrackCounter(Store()).OnCounter(Name(counter));
    params.Add("connection", ConnectionText());
    params.Add("accumulated_count", std::to_string(count));
    if (!song) song = CurrentSongInfo();
    // Without a song the event is still sent, but with the connection and the count alone.
    if (!song) {
        GameSystem::Log(kNoSongMessage, LogLevel::Warning);
        return params;
    }
    params.Add("song_ktn_id", song->id);
    params.Add("song_name", song->name);
    params.Add("song_mode", song->isLocal ? "local_song" : "normal");
    params.Add("song_order", std::to_string(song->index));
    params.Add("song_unlock_type", ConvertUnlock(song->unlockType));
    // Play type and location come from the context even when the caller passes its own song, as
    // SongUnlock does.
    params.Add("song_play_type", std::string(Name(m_playType)));
    params.Add("location", std::string(Name(m_songLocation)));
    return params;
}

AnalyticsParameters AnalyticsManager::GetResultData() { return ResultData(Facts()); }

// The same eight names are written whether or not a note was eaten; the note fields are then empty
// texts instead of missing ones.
AnalyticsParameters AnalyticsManager::ResultData(const PlayFacts& facts) {
    const bool hasNote = facts.lastEatenNote.has_value();
    AnalyticsParameters params;
    params.Add("song_playtime", OneDecimal(facts.playedSeconds));
    params.Add("song_last_note", hasNote ? std::to_string(facts.lastEatenNote->index) : "");
    // The note's time is in milliseconds: 12340 / 1000.0 gives 12.34, written as "12.3". Dividing
    // by 1000.0 rather than 1000 keeps the fraction whatever the field's number type.
    params.Add("song_playtime_midi", hasNote ? OneDecimal(facts.lastEatenNote->timeSinceMidiPlayed / 1000.0) : "");
    params.Add("obstacle_type", hasNote ? "default" : "");
    params.Add("currency_earned", "0");
    params.Add("able_to_revive", "false");
    // Progress is a fraction and is reported in percent: 0.756 becomes "75.6".
    params.Add("song_progress", OneDecimal(facts.progress * 100.0));
    params.Add("song_score", std::to_string(facts.score));
    return params;
}

// The empty funnel argument means that Deliver hands the event on without setting a sent flag, so
// it may repeat freely.
void AnalyticsManager::LogEvent(std::string_view eventName, AnalyticsParameters parameters) {
    Send(eventName, std::move(parameters), std::nullopt);
}

// Number and time are fixed here, when the event happens, and not at delivery. An event that waits
// for Initialize() therefore keeps its own moment and its place in the order.
void AnalyticsManager::Send(std::string_view eventName, AnalyticsParameters parameters,
                            std::optional<FnEvent> funnel) {
    if (!IsEnabled()) return;
    KeyValueStore& store = Store();
    AnalyticsEvent event;
    // The last number is read from the store, so counting goes on from the stored value: after 41
    // comes 42. The number is taken before the queue limit is checked, so an event dropped there
    // leaves a gap.
    event.sequence = store.GetInt(kSequenceKey, 0) + 1;
    store.SetInt(kSequenceKey, static_cast<int>(event.sequence));
    // Milliseconds are plenty, and keep the file's lines short.
    event.realTime = std::round(GetEngine().GetTime().RealtimeSinceStartup() * 1000.0) / 1000.0;
    event.name = CutToCharacters(std::string(eventName));
    for (AnalyticsParameter& item : parameters.Items()) {
        // Only text values are cut; for a number get_if gives null and the value stays as it is.
        // Cutting comes before the debug line and the queue, so both show exactly what the sinks
        // receive.
        if (auto* text = std::get_if<std::string>(&item.value)) *text = CutToCharacters(std::move(*text));
    }
    event.parameters = std::move(parameters);
    if (DebugLinesWritten()) {
        std::string line = "LogEvent:" + event.name + ":";
        for (const AnalyticsParameter& item : event.parameters.Items()) {
            line += "\n" + item.name + " = " + ValueText(item.value);
        }
        GameSystem::Log(line, LogLevel::Debug);
    }
    if (!m_initialized) {
        // With 1000 events waiting, the next one is dropped and the older ones stay.
        // m_droppingWaiting limits the warning to the first drop.
        if (m_waiting.size() >= kMaxEventsBeforeReady) {
            if (!m_droppingWaiting) {
                GameSystem::Log("Analytics: the service is not ready and " + std::to_string(kMaxEventsBeforeReady) +
                                    " events wait; later ones are dropped until it is",
                                LogLevel::Warning);
            }
            m_droppingWaiting = true;
            return;
        }
        // Reached only when the event really joins the queue. A funnel step dropped above is not
        // remembered, so it can be tried again later in the same run.
        if (funnel) m_funnelWaiting.insert(*funnel);
        m_waiting.push_back({std::move(event), funnel});
        return;
    }
    Deliver(event, funnel);
}

void AnalyticsManager::Deliver(const AnalyticsEvent& event, std::optional<FnEvent> funnel) {
    bool taken = false;
    // Take() has to stand to the left of ||. The other way round, the first sink that accepts
    // would short-circuit the rest, and they would never see the event.
    for (const auto& sink : m_sinks) taken = sink->Take(event) || taken;
    if (!funnel) return;
    // Also the case when there are no sinks at all.
    if (!taken) {
        GameSystem::Log("Analytics: no sink took " + event.name + "; it stays unsent until it happens again",
                        LogLevel::Debug);
        return;
    }
    KeyValueStore& store = Store();
    store.SetInt(std::string(Name(*funnel)), 1);
    // Saved at once, because the once-per-installation rule depends on later runs finding this
    // flag.
    store.Save();
}

// --- Song events -----------------------------------------------------------------------------

void AnalyticsManager::SongStart() {
    // Send checks the setting too, but by then BuildSongParams would have advanced the counter.
    // That is why the counting methods test it first.
    if (!IsEnabled()) return;
    LogEvent(Name(SongEvent::song_start), BuildSongParams(SongEvent::song_start));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_start_tutorial);
}

void AnalyticsManager::SongEnd() {
    if (!IsEnabled()) return;
    AnalyticsParameters params = BuildSongParams(SongEvent::song_end);
    // Only the play time is added here; the full set of result fields belongs to SongResult and
    // SongFail.
    params.Add("song_playtime", OneDecimal(Facts().playedSeconds));
    LogEvent(Name(SongEvent::song_end), std::move(params));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_end_tutorial);
}

void AnalyticsManager::SongResult() {
    if (!IsEnabled()) return;
    // The facts are read once, so that song_result, its funnel step and me_result report the same
    // numbers even if the live services move on in between.
    const PlayFacts facts = Facts();
    const AnalyticsParameters result = ResultData(facts);
    AnalyticsParameters params = BuildSongParams(SongEvent::song_result);
    params.Append(result);
    LogEvent(Name(SongEvent::song_result), std::move(params));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_result, result);
    // Exactly 15.0 seconds is enough for me_result; 14.9 is not. Being an early return, it also
    // skips anything added further down.
    if (facts.playedSeconds < ME_RESULT_TRIGGER_TIME) return;
    AnalyticsParameters me = BuildSongParams(SongEvent::me_result);
    // me_result takes over chosen fields only, in the order of ResultData, and leaves out
    // obstacle_type and able_to_revive.
    for (const char* name : {"song_playtime", "song_last_note", "song_playtime_midi"}) me.Add(name, result.Text(name));
    me.Add("currency_earned", "0");
    for (const char* name : {"song_progress", "song_score"}) me.Add(name, result.Text(name));
    if (facts.lastEatenNote && DebugLinesWritten()) {
        GameSystem::Log("Added Last note Me Result event Node data = " + facts.lastEatenNote->ToString(),
                        LogLevel::Debug);
    }
    LogEvent(Name(SongEvent::me_result), std::move(me));
}

void AnalyticsManager::SongFail() {
    if (!IsEnabled()) return;
    // Read once and used twice: appended to song_fail after the song parameters, and sent alone
    // with the tutorial's funnel step.
    const AnalyticsParameters result = GetResultData();
    AnalyticsParameters params = BuildSongParams(SongEvent::song_fail);
    params.Append(result);
    LogEvent(Name(SongEvent::song_fail), std::move(params));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_fail, result);
}

void AnalyticsManager::SongRevive() {
    if (!IsEnabled()) return;
    LogEvent(Name(SongEvent::song_revive), BuildSongParams(SongEvent::song_revive));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_revive);
}

void AnalyticsManager::SongReviveImpression() {
    if (!IsEnabled()) return;
    LogEvent(Name(SongEvent::song_revive_impression), BuildSongParams(SongEvent::song_revive_impression));
    if (IsTutorial()) SendFnEvent(FnEvent::fn_song_revive_impression);
}

void AnalyticsManager::SongClick() {
    if (!IsEnabled()) return;
    LogEvent(Name(SongEvent::song_click), BuildSongParams(SongEvent::song_click));
}

void AnalyticsManager::SongAp() {
    if (!IsEnabled()) return;
    LogEvent(Name(SongEvent::song_ap), BuildSongParams(SongEvent::song_ap));
}

void AnalyticsManager::SongUnlock(const SongInfo& song) {
    if (!IsEnabled()) return;
    // Passes the unlocked song itself, which need not be the song in focus.
    LogEvent(Name(SongEvent::song_unlock), BuildSongParams(SongEvent::song_unlock, &song));
}

// Checkpoints are matched by equality, so a value between them sends nothing. At 15 seconds a
// tutorial sends its funnel step first and then me_start; any other song sends me_start alone.
void AnalyticsManager::OnSongCheckPoint(int seconds) {
    if (!IsEnabled()) return;
    const bool tutorial = IsTutorial();
    GameSystem::Log(std::string("tutorial = ") + (tutorial ? "True" : "False"), LogLevel::Debug);
    if (tutorial) {
        if (seconds == Mivo_SongPlayer::CHECKPOINT_45S) SendFnEvent(FnEvent::fn_song_45s);
        if (seconds == Mivo_SongPlayer::CHECKPOINT_30S) SendFnEvent(FnEvent::fn_song_30s);
        if (seconds == Mivo_SongPlayer::CHECKPOINT_15S) SendFnEvent(FnEvent::fn_song_15s);
    }
    if (seconds == Mivo_SongPlayer::CHECKPOINT_15S) {
        LogEvent(Name(SongEvent::me_start), BuildSongParams(SongEvent::me_start));
    }
}

// --- Funnel events ---------------------------------------------------------------------------

bool AnalyticsManager::IsFnEventSent(FnEvent fnEvent) const {
    // The key is the event's own name, so renaming a funnel event makes installations that already
    // sent it send it once more.
    return Store().GetInt(std::string(Name(fnEvent)), 0) != 0;
}

void AnalyticsManager::SendFnEvent(FnEvent fnEvent, AnalyticsParameters parameters) {
    // Sent, or on its way: once per installation.
    if (IsFnEventSent(fnEvent) || m_funnelWaiting.count(fnEvent) > 0) return;
    Send(Name(fnEvent), std::move(parameters), fnEvent);
}

void AnalyticsManager::SendFnSongEvent(FnEvent fnEvent, const SongInfo* song) {
    // The same guard as in SendFnEvent, but with a debug line, and placed before the parameters so
    // that a repeat builds nothing.
    if (IsFnEventSent(fnEvent) || m_funnelWaiting.count(fnEvent) > 0) {
        GameSystem::Log("FnEvent " + std::string(Name(fnEvent)) + " already sent event", LogLevel::Debug);
        return;
    }
    AnalyticsParameters params;
    if (song) {
        params.Add("song_name", song->name);
        params.Add("song_unlock_type", ConvertUnlock(song->unlockType));
    }
    Send(Name(fnEvent), std::move(params), fnEvent);
}

// --- Ads, cats, feedback -----------------------------------------------------------------------

void AnalyticsManager::LogAdEvent(AdsEvent adEvent, bool addSongInfo, bool addRewardInfo) {
    if (!IsEnabled()) return;
    const int count = TrackCounter(Store()).OnCounter(Name(adEvent));
    AnalyticsParameters params;
    params.Add("connection", ConnectionText());
    params.Add("location", std::string(Name(m_adsLocation)));
    params.Add("mediation", std::string(AdsEvents::MEDIATION_NETWORK));
    params.Add("accumulated_count", std::to_string(count));
    if (addSongInfo && m_songInfo) {
        params.Add("song_ktn_id", m_songInfo->id);
        params.Add("song_name", m_songInfo->name);
        params.Add("song_unlock_type", ConvertUnlock(m_songInfo->unlockType));
    }
    if (addRewardInfo) {
        const AdsManager* ads = AdsManager::Instance();
        // The hook comes first, then the live ads manager, then none. With none, the "reward"
        // parameter is missing rather than empty.
        const RewardType reward = currentReward ? currentReward() : ads ? ads->CurrentReward() : RewardType::none;
        if (reward != RewardType::none) params.Add("reward", std::string(RewardTypeName(reward)));
    }
    LogEvent(Name(adEvent), std::move(params));
}

// One impression makes two events with equal parameters, each with its own sequence number. The
// list is rebuilt in each pass because it is moved into LogEvent. No counter is advanced, so the
// check in Send is enough while analytics is off.
void AnalyticsManager::OnImpression(const AdImpression& impression) {
    for (const char* name : {"ad_impression", "ad_impression_rix"}) {
        AnalyticsParameters params;
        params.Add("ad_platform", std::string(AdsEvents::MEDIATION_NETWORK));
        params.Add("ad_source", impression.network);
        params.Add("ad_unit_name", impression.placement);
        params.Add("ad_format", impression.adUnit);
        params.Add("currency", "USD");
        // Added as a number, so the revenue is not turned into text like the fields above.
        params.AddNumber("value", impression.revenue);
        LogEvent(name, std::move(params));
    }
}

// The location is that of the song context, not the ads location.
void AnalyticsManager::OnCharacterTap(std::string_view side) {
    LogEvent(Name(GeneralEvent::character_tap),
             AnalyticsParameters{{"character", std::string(side)}, {"location", std::string(Name(m_songLocation))}});
}

void AnalyticsManager::OnCharacterSwipe(std::string_view side) {
    LogEvent(Name(GeneralEvent::character_swipe),
             AnalyticsParameters{{"character", std::string(side)}, {"location", std::string(Name(m_songLocation))}});
}

void AnalyticsManager::OnCatSkinSelected(const std::string& leftCharacter, const std::string& rightCharacter) {
    LogEvent(Name(GeneralEvent::character_select),
             AnalyticsParameters{{"left_character", leftCharacter}, {"right_character", rightCharacter}});
}

void AnalyticsManager::SendFeedback(int rating, std::string message) {
    AnalyticsParameters params;
    // An empty message is replaced, so "message" always has text; a long one is cut later in Send.
    params.Add("message", message.empty() ? std::string("No message") : std::move(message));
    params.AddInt("rating", rating);
    LogEvent("user_feedback", std::move(params));
}

}  // namespace mivo
