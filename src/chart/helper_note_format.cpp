/*
 * Turns a chart note's label, flags, time and velocity into a NoteFormat of kind, velocity band
 * and lane. The label lists decide validity and lane, and allValidNotes is their joined copy, to
 * be rebuilt when a list changes. Mini windows are held twice: m_miniNoteTimes as they were given,
 * and m_miniSpans sorted and merged for the search in InsideMiniWindow. A live component takes the
 * loader's windows in Awake and passes its finished event on as OnFinishSetup; an instance that
 * never wakes can still classify once it is given windows.
 */
#include "chart/helper_note_format.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "chart/mivo_midi_loader.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/component_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace mivo {
namespace {

// The match is exact, so "F8#" is not found in a list that holds only "F8".
bool Holds(const std::vector<std::string>& labels, std::string_view label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

HelperNoteFormat* HelperNoteFormat::Instance() { return LiveService<HelperNoteFormat>(); }

// Awake does not run for an instance used outside a scene, and with allValidNotes left empty
// GetNoteType would answer None for each note.
HelperNoteFormat::HelperNoteFormat() { RebuildAllValidNotes(); }

void HelperNoteFormat::Awake() {
    // Joined again so that label lists changed between construction and waking count.
    RebuildAllValidNotes();
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        // A refused copy leaves before subscribing, so one finished read does not raise
        // OnFinishSetup a second time through it.
        return;
    }
    // The chart reader outlives the gameplay scene; its cached chart's windows must
    // reach the classifier of a reloaded scene, or its mini notes turn short.
    SetMiniTimeLimits(Mivo_MidiLoader::MiniNoteTimes());
    ListenWhileEnabled(Mivo_MidiLoader::OnFinishReadingMidi,
                       [this](const std::vector<NoteData>& notes) { GetMiniTimeLimits(notes); });
}

void HelperNoteFormat::OnDestroy() {
    m_provided.Reset();
}

void HelperNoteFormat::RebuildAllValidNotes() {
    // Cleared first so that a repeated call replaces the labels instead of piling them up.
    allValidNotes.clear();
    for (const std::vector<std::string>* list :
         {&signalNotes, &Lane1Notes, &Lane1_5Notes, &Lane2Notes, &Lane3Notes, &Lane3_5Notes, &Lane4Notes}) {
        allValidNotes.insert(allValidNotes.end(), list->begin(), list->end());
    }
}

HelperNoteFormat::NoteFormat HelperNoteFormat::GetNoteFormat(const NoteData& note, NoteType type) const {
    // Asking for Short skips GetNoteType altogether, so even an unknown label comes out as Short,
    // though with lane None. Any other requested type is ignored and the kind is worked out from
    // the note.
    const NoteType kind = type == NoteType::Short ? NoteType::Short : GetNoteType(note);
    return NoteFormat(kind, GetNoteVelocity(note), GetNoteLaneType(note));
}

HelperNoteFormat::NoteType HelperNoteFormat::GetNoteType(const NoteData& note) const {
    // Signal labels are part of allValidNotes, so they pass this test and reach the next one,
    // which warns about them.
    if (!Holds(allValidNotes, note.noteLabel)) return NoteType::None;
    if (Holds(signalNotes, note.noteLabel)) {
        GameSystem::Log("Signal note detected " + note.noteLabel +
                            " Mivo_MiniLoader() should not create note for this label.",
                        LogLevel::Warning);
        return NoteType::None;
    }
    // The order of these tests sets the precedence: a long note with a special effect is Special,
    // and a long note inside a mini window stays Long.
    if (note.haveSpecialEffect) return NoteType::Special;
    if (note.isLong) return NoteType::Long;
    return InsideMiniWindow(note.timeSinceMidiPlayed) ? NoteType::Mini : NoteType::Short;
}

HelperNoteFormat::Velocity HelperNoteFormat::GetNoteVelocity(const NoteData& note) {
    // velocity / 128 in 32-bit float, compared with the float limits: the bands
    // charts are authored against (31|32 and 102|103 are the edges).
    const float v = static_cast<float>(note.velocity) * 0.0078125f;
    // The factor is exactly 1/128, so 32 gives exactly 0.25 and 102 gives 0.796875. Both limits
    // are exclusive: a value equal to one belongs to the band above.
    if (v < VELOCITY_SOFT_MAX) return Velocity::Soft;
    if (v < VELOCITY_NORMAL_MAX) return Velocity::Normal;
    return Velocity::Heavy;
}

HelperNoteFormat::LaneType HelperNoteFormat::GetNoteLaneType(const NoteData& note) const {
    // Holds pointers so that no list is copied per call. The first list with the label wins, so a
    // label entered in two lists gets the earlier lane.
    const std::array<std::pair<const std::vector<std::string>*, LaneType>, 6> lanes = {{
        {&Lane1Notes, LaneType::One},
        {&Lane1_5Notes, LaneType::One_half},
        {&Lane2Notes, LaneType::Two},
        {&Lane3Notes, LaneType::Three},
        {&Lane3_5Notes, LaneType::Three_half},
        {&Lane4Notes, LaneType::Four},
    }};
    for (const auto& [labels, lane] : lanes) {
        if (Holds(*labels, note.noteLabel)) return lane;
    }
    return LaneType::None;
}

bool HelperNoteFormat::IsLeftLane(NoteFormat noteFormat) {
    // Relies on the numeric order of the lanes: One, One_half and Two are 0 to 2 and Three is 3.
    return static_cast<std::int32_t>(noteFormat.noteLane) < static_cast<std::int32_t>(LaneType::Three);
}

void HelperNoteFormat::AddMiniTimeLimits(double startMilliseconds, double endMilliseconds) {
    // The window must be in this list before the spans are updated, because AddToMiniSpans may
    // rebuild them from the list alone.
    m_miniNoteTimes.emplace_back(startMilliseconds, endMilliseconds);
    AddToMiniSpans(m_miniNoteTimes.back());
}

void HelperNoteFormat::SetMiniTimeLimits(std::vector<MiniNoteTimeLimit> windows) {
    m_miniNoteTimes = std::move(windows);
    RebuildMiniSpans();
}

bool HelperNoteFormat::InsideMiniWindow(double timeSinceMidiPlayed) const {
    // The last span starting at or before the time is the only one that can hold it.
    const auto after = std::upper_bound(
        m_miniSpans.begin(), m_miniSpans.end(), timeSinceMidiPlayed,
        [](double time, const MiniNoteTimeLimit& span) { return time < span.startMilliseconds; });
    // With spans 100 to 200 and 500 to 600, time 250 picks the first span and fails its end, while
    // 550 picks the second and passes. For time 50 there is no earlier span, and stepping back
    // from begin() would be invalid.
    return after != m_miniSpans.begin() && std::prev(after)->IsMiniNote(timeSinceMidiPlayed);
}

void HelperNoteFormat::RebuildMiniSpans() {
    std::vector<MiniNoteTimeLimit> sorted;
    sorted.reserve(m_miniNoteTimes.size());
    for (const MiniNoteTimeLimit& window : m_miniNoteTimes) {
        // A window that ends before it starts (or holds a NaN) contains no time.
        if (window.startMilliseconds <= window.endMilliseconds) sorted.push_back(window);
    }
    // NaN starts have to be gone by now, since they would break the ordering std::sort requires.
    // Windows with equal starts may come in any order, as merging keeps the larger end.
    std::sort(sorted.begin(), sorted.end(), [](const MiniNoteTimeLimit& a, const MiniNoteTimeLimit& b) {
        return a.startMilliseconds < b.startMilliseconds;
    });
    // Starting empty and adding in start order means AddToMiniSpans never takes its out-of-order
    // branch, so the two methods cannot call each other endlessly.
    m_miniSpans.clear();
    for (const MiniNoteTimeLimit& window : sorted) AddToMiniSpans(window);
}

void HelperNoteFormat::AddToMiniSpans(const MiniNoteTimeLimit& window) {
    // Written as a negated <= so that NaN is refused too; a test for start > end would let it
    // through.
    if (!(window.startMilliseconds <= window.endMilliseconds)) return;
    if (!m_miniSpans.empty() && window.startMilliseconds < m_miniSpans.back().startMilliseconds) {
        RebuildMiniSpans();  // out of time order: rare, the reader adds windows as it meets them
        return;
    }
    // Windows touching or overlapping the last span join it: both ends are included.
    if (!m_miniSpans.empty() && window.startMilliseconds <= m_miniSpans.back().endMilliseconds) {
        // The larger end is kept because the new window may lie inside the span: 200 to 300 added
        // to 100 to 500 must leave 500.
        m_miniSpans.back().endMilliseconds = std::max(m_miniSpans.back().endMilliseconds, window.endMilliseconds);
    } else {
        m_miniSpans.push_back(window);
    }
}

// The notes are not used. Windows enter through SetMiniTimeLimits and AddMiniTimeLimits, and this
// only tells listeners that reading is done.
void HelperNoteFormat::GetMiniTimeLimits(const std::vector<NoteData>& /*notes*/) {
    GameSystem::Log("Finish setup in Helper", LogLevel::Debug);
    OnFinishSetup.Raise();
}

// Uses the fixed table and not the instance's lists, so edited lane lists do not affect it. "D8#"
// is at index 2 and gives Two; the signal "F8#" is absent and gives None.
HelperNoteFormat::LaneType HelperNoteFormat::DefaultLaneOf(std::string_view label) {
    // Index = lane value, as the default lane lists above hold them.
    static constexpr std::array<std::string_view, 6> kLaneLabels = {"F8", "E8", "D8#", "D8", "C8#", "C8"};
    for (std::size_t i = 0; i < kLaneLabels.size(); ++i) {
        if (kLaneLabels[i] == label) return static_cast<LaneType>(i);
    }
    return LaneType::None;
}

// The switch has no default, which lets a compiler warn when an enumerator is added without a
// name. "?" is left for numbers cast from outside the enum.
const char* HelperNoteFormat::NoteTypeName(NoteType type) {
    switch (type) {
        case NoteType::Long: return "Long";
        case NoteType::Short: return "Short";
        case NoteType::Mini: return "Mini";
        case NoteType::Special: return "Special";
        case NoteType::None: return "None";
    }
    return "?";
}

const char* HelperNoteFormat::VelocityName(Velocity velocity) {
    switch (velocity) {
        case Velocity::Soft: return "Soft";
        case Velocity::Normal: return "Normal";
        case Velocity::Heavy: return "Heavy";
    }
    return "?";
}

// None has a name here because GetNoteLaneType returns it for a label in no lane list.
const char* HelperNoteFormat::LaneTypeName(LaneType lane) {
    switch (lane) {
        case LaneType::One: return "One";
        case LaneType::One_half: return "One_half";
        case LaneType::Two: return "Two";
        case LaneType::Three: return "Three";
        case LaneType::Three_half: return "Three_half";
        case LaneType::Four: return "Four";
        case LaneType::None: return "None";
    }
    return "?";
}

}  // namespace mivo
