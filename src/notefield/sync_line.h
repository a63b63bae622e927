#pragma once
// The world y of the sync line as the note field reads it.
//
// Every note asks for it every frame (its clock height is measured from it), so
// the tuning values' GetSyncPositionY() is read at most once per frame and engine.
// Called by the note set, the note movement and the note generator, only after the
// tuning values have raised OnFinishReadingValues (the sync bar is found then).
namespace mivo {

// The fallback when the scene has no tuning values: the sync line of the field.
inline constexpr float kDefaultSyncLineY = -3.0f;

// GameplaySceneTesterSetting::GetSyncPositionY() of this frame. Without a tuning
// values object: one Error line, then kDefaultSyncLineY.
float SyncLineY();

}  // namespace mivo
