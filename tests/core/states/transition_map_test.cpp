// The transition map, pair by pair: for each of the 20 states as the current one
// and each of the 20 as the request, whether the change is accepted, whether the
// listeners hear it, where state and lastState end up, and which line is logged.

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/log/platform_log.h"
#include "states_fixture.h"

namespace mivo {
namespace {

using S = GameState;

// Written out from the game's design, not taken from the machine.
const std::map<S, std::set<S>>& DesignedMap() {
    // Built once, on the first call, and then shared by reference. No row lists its own state, so
    // a request for the current state is always refused. The table must be edited by hand along
    // with the machine's map, or the pair test fails for the pairs that differ.
    static const std::map<S, std::set<S>> map = {
        {S::Home, {S::ActionPhase, S::Settings, S::SelectSkin, S::SelectSong, S::Shop}},
        {S::ActionPhase, {S::Playing, S::Paused, S::Home, S::SelectSkin, S::SelectSong, S::Settings, S::Shop}},
        {S::Playing, {S::Paused, S::Complete, S::ShowRevive, S::Missed}},
        {S::Complete, {S::Home, S::NextSong, S::Restart}},  // Restart: the result screen's replay
        {S::Paused, {S::Home, S::Resume}},
        {S::Missed, {S::Continue, S::ShowRevive}},
        {S::ShowRevive, {S::Revive, S::Failed}},
        {S::Failed, {S::Home, S::Restart}},
        {S::NextSong, {S::Home, S::Restart}},
        {S::Loading, {S::Home}},
        {S::SelectSong, {S::Home, S::ActionPhase}},
        {S::Settings, {S::Home, S::ActionPhase}},
        {S::SelectSkin, {S::Home, S::ActionPhase, S::Shop}},
        {S::Continue, {S::Paused, S::Playing}},
        {S::Resume, {S::Paused, S::Playing}},
        {S::Revive, {S::Paused, S::Playing}},
        {S::Restart, {S::Paused, S::Playing}},
        {S::Shop, {S::Home, S::SelectSkin}},
        // All and None are markers: never a source.
    };
    return map;
}

bool Designed(S from, S to) {
    // A state without a row, such as All or None, yields false for every target; find is needed
    // because the const map has no operator[].
    const auto entry = DesignedMap().find(from);
    return entry != DesignedMap().end() && entry->second.count(to) > 0;
}

std::string N(S s) { return std::string(GameStateName(s)); }

class TransitionMapTest : public StatesFixture {};

// Covers 400 pairs in one test. No frame runs between them, so no timed step can change the state
// in the middle of a check. Mismatches are gathered as text instead of stopping at the first, so
// one run shows the whole pattern of a wrong row or column.
TEST_F(TransitionMapTest, EveryPairOfStatesIsAcceptedExactlyAsTheMapSays) {
    StateRecorder recorder;
    std::ostringstream mismatches;
    // The casts rely on the states being numbered from 0 without gaps up to kGameStateCount.
    for (int f = 0; f < kGameStateCount; ++f) {
        for (int t = 0; t < kGameStateCount; ++t) {
            const S from = static_cast<S>(f);
            const S to = static_cast<S>(t);
            // lastState starts at a value no accepted change from `from` can give
            // (except from Loading itself, where both agree anyway).
            StatesManagerTestPeer::PutInState(*machine, from, S::Loading);
            // The recorder outlives the pairs and would otherwise still hold the previous pair's
            // state. The log capture is new for each pair.
            recorder.states.clear();
            ScopedLogCapture log;

            // An accepted Home locks the machine, so the peer's jump has to leave it unlocked:
            // with the lock still on, a pair such as Home to Settings would be refused although
            // the map allows it.
            const bool result = StatesManagerTestPeer::Request(*machine, to);

            // Paused to Resume is in the map: listeners hear Resume, the state becomes Resume and
            // lastState Paused. Paused to Playing is not: nobody hears anything, the state stays
            // Paused and lastState keeps the Loading it was given.
            const bool expected = Designed(from, to);
            const std::vector<S> heard = expected ? std::vector<S>{to} : std::vector<S>{};
            const S stateAfter = expected ? to : from;
            const S lastAfter = expected ? from : S::Loading;
            const std::string line =
                expected ? "StatesManager Game State changes from: " + N(from) + " to " + N(to)
                         : "Cannot change state from " + N(from) + " to " + N(to) + " according to State Map.";
            const auto pair = N(from) + " -> " + N(to) + ": ";
            if (result != expected) mismatches << pair << "returned " << result << "\n";
            if (recorder.states != heard) mismatches << pair << "listeners heard " << recorder.states.size() << "\n";
            if (machine->GAMESTATE() != stateAfter) mismatches << pair << "state " << N(machine->GAMESTATE()) << "\n";
            if (machine->LASTSTATE() != lastAfter)
                mismatches << pair << "lastState " << N(machine->LASTSTATE()) << "\n";
            if (!HasLine(log, line)) mismatches << pair << "no line \"" << line << "\"\n";
        }
    }
    // Comparing with an empty string makes a failure print the full list of mismatches.
    EXPECT_EQ(mismatches.str(), "");
}

TEST_F(TransitionMapTest, RequestingTheCurrentStateIsRefusedWithTheMapMessage) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    StateRecorder recorder;
    ScopedLogCapture log;
    machine->StartPlaying();
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    // A refused change must leave lastState alone too: it still names the state before Playing,
    // not Playing itself.
    EXPECT_EQ(machine->LASTSTATE(), S::ActionPhase);
    EXPECT_TRUE(recorder.states.empty());
    EXPECT_TRUE(log.Contains("Cannot change state from Playing to Playing according to State Map."));
}

TEST_F(TransitionMapTest, ResultScreenReplayRestartsTheSongFromComplete) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    machine->OnSongEnd();
    ASSERT_EQ(machine->GAMESTATE(), S::Complete);
    // Made once Complete is reached, so the list starts with the replay.
    StateRecorder recorder;
    EXPECT_TRUE(machine->ChangeToRestart());
    machine->StartPlaying();
    EXPECT_EQ(recorder.states, (std::vector<S>{S::Restart, S::Playing}));
}

TEST_F(TransitionMapTest, CompleteInTheGameplaySceneWarnsAndStillChanges) {
    // Reaching Playing this way loads Main, which is the scene the warning is about. The warning
    // does not hold the change back.
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ScopedLogCapture log;
    machine->OnSongEnd();
    EXPECT_EQ(machine->GAMESTATE(), S::Complete);
    EXPECT_TRUE(log.Contains("Cannot change End Playing gamestate while in Main"));
}

// The normal course of a song, through the public requests only.
TEST_F(TransitionMapTest, ASongRunsFromLoadingToTheNextSongThroughThePublicRequests) {
    // Made before Main is loaded, so that Home and ActionPhase, which come from the load and the
    // end of the lock and not from a request, are in the list.
    StateRecorder recorder;
    Subscription lives = StatesManager::CurrentLifes.Provide([] { return 2; });
    engine.GetTime().SetTimeScale(1);
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    machine->StartPlaying();
    machine->ChangeToMissed();
    // Passes the two-second wait after the miss; with 2 lives it ends in Continue, from where play
    // can start again.
    RunSeconds(2.1);
    machine->StartPlaying();
    machine->OnSongEnd();
    machine->ChangeToNextSongState();
    EXPECT_TRUE(machine->ChangeToRestart());
    machine->StartPlaying();
    EXPECT_EQ(recorder.states, (std::vector<S>{S::Home, S::ActionPhase, S::Playing, S::Missed, S::Continue, S::Playing,
                                               S::Complete, S::NextSong, S::Restart, S::Playing}));
}

TEST_F(TransitionMapTest, PreparationPhasesAreTheStatesBeforeAndBetweenPlays) {
    // Eleven of the 20 states. The other nine, among them Playing, Missed, Loading and the menu
    // states Settings, Shop, SelectSkin and SelectSong, must answer false.
    const std::set<S> preparation = {S::Home,   S::ActionPhase, S::Continue,   S::Restart, S::Revive,  S::Resume,
                                     S::Paused, S::Complete,    S::ShowRevive, S::Failed,  S::NextSong};
    for (int s = 0; s < kGameStateCount; ++s) {
        const S state = static_cast<S>(s);
        // The peer enters each state directly, so even All and None, which no row of the map leads
        // to, are checked.
        StatesManagerTestPeer::PutInState(*machine, state, S::Loading);
        EXPECT_EQ(machine->IsInPreparationPhases(), preparation.count(state) > 0) << N(state);
    }
}

}  // namespace
}  // namespace mivo
