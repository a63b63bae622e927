#pragma once
// Turns the game's moments into analytics events and hands them, in order, to
// its sinks (the JSON-lines file, the upload). Four families:
//   song events    song_start, song_end, song_result (+ me_result), song_fail,
//                  song_revive(_impression), song_click, song_ap, song_unlock,
//                  me_start: each with the song parameters (BuildSongParams);
//   funnel events  fn_...: once per installation;
//   ad events      fullads_... / videoads_...: from the ads manager's events;
//   others         character_tap / _swipe / _select, user_feedback, and two
//                  revenue events per paid ad impression.
// It keeps the context the events carry: the song location, the play type, the
// ads location and the song in focus.
//
// Who tells it what. While enabled it listens to the state machine (song
// location and play type going Home, ads location, fn_song_ap, a failed and an
// ended song, and the action phase for song_ap), the catalogue (the song in
// focus, unlocks, the first two unlocks' funnel steps) and the song player (the
// song really started). Initialize(), which the splash runs once the platform's
// services answered, adds the ads manager's events, the song checkpoints, the
// cats' taps and swipes and the paid impressions; the screens call the rest.
//
// Until Initialize() the service is not ready: events are kept in order (up to
// kMaxEventsBeforeReady) and handed to the sinks then. A funnel event is marked
// sent on this installation only once a sink has taken it, so one logged before
// the service was ready, or in a run whose service never became ready, is sent
// by a later run instead of being lost.
//
// The player may turn analytics off (setting Analytics): then nothing is counted,
// written or sent, funnel steps stay unsent, and what waited for the upload is
// dropped. Every text value is cut to 500 characters (analytics_text.h).
//
// One live manager per engine (Instance()), on an object kept across scene
// loads. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/song_info.h"
#include "chart/note_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "services/ads/ads_events.h"
#include "services/analytics/analytics_event.h"
#include "services/analytics/analytics_names.h"
#include "services/analytics/analytics_sink.h"

namespace mivo {

class KeyValueStore;

class AnalyticsManager : public Component {
public:
    // Seconds of play after which me_start and me_result are sent.
    static constexpr double ME_START_TRIGGER_TIME = 15.0;
    static constexpr double ME_RESULT_TRIGGER_TIME = 15.0;
    static constexpr std::size_t kMaxEventsBeforeReady = 1000;
    static constexpr const char* kSequenceKey = "analytics.sequence";
    static constexpr const char* kNoSongMessage = "No current song, please initialize SongManager first!";

    enum class Connection { LocalAreaNetwork, MobileData, None };

    // What the result events report of the play that just ended.
    struct PlayFacts {
        double playedSeconds = 0;
        std::optional<NoteData> lastEatenNote;  // none: no note was eaten
        double progress = 0;                    // furthest played time / audio length
        int score = 0;
    };

    static AnalyticsManager* Instance();
    // The player's choice (setting Analytics, on by default).
    static bool IsEnabled();

    // --- Sinks and seams (set up before the first event) ---------------------------
    void AddSink(std::unique_ptr<AnalyticsSink> sink);
    template <class T>
    T* FindSink() const {
        for (const auto& sink : m_sinks) {
            if (auto* found = dynamic_cast<T*>(sink.get())) return found;
        }
        return nullptr;
    }
    // How the device reaches the internet (default: a local network, as a desktop does).
    std::function<Connection()> connection;
    // Whether the tutorial song is the current one (default: the catalogue's answer).
    std::function<bool()> isTutorialSong;
    // The play that is running or just ended (default: the live song player,
    // gameplay scene and score keeper).
    std::function<PlayFacts()> playFacts;
    // The reward of the rewarded video in hand (default: the live ads manager's).
    std::function<RewardType()> currentReward;

    // --- Start-up ----------------------------------------------------------------------
    // The service is ready: subscribes to the ads, checkpoint, cat and impression
    // events and hands on what waited. A second call does nothing.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // --- Context -------------------------------------------------------------------------
    void SetSongParams(SongLocation location, PlayType playType);
    void SetSongInfo(const SongInfo& song);
    void SetAdLocation(AdsLocation location);
    SongLocation CurrentSongLocation() const { return m_songLocation; }
    PlayType CurrentPlayType() const { return m_playType; }
    AdsLocation CurrentAdsLocation() const { return m_adsLocation; }
    const SongInfo* CurrentSongInfo() const { return m_songInfo ? &*m_songInfo : nullptr; }

    // --- Song events -------------------------------------------------------------------
    void SongStart();
    void SongEnd();
    // The result screen as it shows, for a completed or a failed song.
    void SongResult();
    void SongFail();
    void SongRevive();
    void SongReviveImpression();
    void SongClick();
    void SongAp();
    void SongUnlock(const SongInfo& song);
    // 15, 30, 45 seconds of play (the song player's checkpoints).
    void OnSongCheckPoint(int seconds);

    // --- Funnel events -----------------------------------------------------------------
    void SendFnEvent(FnEvent fnEvent, AnalyticsParameters parameters = {});
    // With "song_name" and "song_unlock_type" of the song (none without one).
    void SendFnSongEvent(FnEvent fnEvent, const SongInfo* song);
    // Taken by a sink on this installation (stored under the event's name).
    bool IsFnEventSent(FnEvent fnEvent) const;

    // --- Ads, cats, feedback -------------------------------------------------------------
    void LogAdEvent(AdsEvent adEvent, bool addSongInfo, bool addRewardInfo);
    void OnImpression(const AdImpression& impression);
    // "LEFT" or "RIGHT".
    void OnCharacterTap(std::string_view side);
    void OnCharacterSwipe(std::string_view side);
    // The skin screen's choice of the two cats (item ids).
    void OnCatSkinSelected(const std::string& leftCharacter, const std::string& rightCharacter);
    void SendFeedback(int rating, std::string message);

    // --- Building blocks -------------------------------------------------------------------
    static std::string ConvertUnlock(std::string_view unlock);
    // Counts `counter`, then: connection, accumulated_count and, with a song (the
    // argument, else the song in focus), its id, name, mode, order, unlock type,
    // play type and location.
    AnalyticsParameters BuildSongParams(SongEvent counter, const SongInfo* song = nullptr);
    // The result facts of song_result, song_fail and their funnel steps.
    AnalyticsParameters GetResultData();
    // Sends one event: to the sinks when ready, kept until then.
    void LogEvent(std::string_view eventName, AnalyticsParameters parameters);
    // Events logged before the service was ready and not handed on yet.
    std::size_t WaitingCount() const { return m_waiting.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Waiting {
        AnalyticsEvent event;
        std::optional<FnEvent> funnel;
    };

    KeyValueStore& Store() const;
    std::string ConnectionText() const;
    bool IsTutorial() const;
    PlayFacts Facts() const;
    static AnalyticsParameters ResultData(const PlayFacts& facts);
    void Send(std::string_view eventName, AnalyticsParameters parameters, std::optional<FnEvent> funnel);
    void Deliver(const AnalyticsEvent& event, std::optional<FnEvent> funnel);
    void SubscribeOnceReady();

    std::vector<std::unique_ptr<AnalyticsSink>> m_sinks;
    std::vector<Waiting> m_waiting;
    bool m_droppingWaiting = false;
    std::set<FnEvent> m_funnelWaiting;
    bool m_initialized = false;
    SongLocation m_songLocation = SongLocation::home;
    PlayType m_playType = PlayType::home;
    AdsLocation m_adsLocation = AdsLocation::home;
    std::optional<SongInfo> m_songInfo;
    std::vector<Subscription> m_readySubscriptions;
    Subscription m_provided;
};

}  // namespace mivo
