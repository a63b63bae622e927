#pragma once
// A pool of ready notes of one kind (the scene has one for normal short notes,
// one for heavy short notes and one for long notes), so that during play no note
// object is built or destroyed: the note generator takes a note just before it
// comes into view and the note gives itself back when it leaves the field.
//
// Idle notes are parked far away (around ReleasePosition), under the pool's own
// object, switched off (collider off, sprite hidden, object inactive: no Update,
// no listeners, nothing drawn). Entering Home empties the pool (idle objects
// destroyed); notes on the field are left to the note set, which gives them back
// on its reset.
//
// The template and the note set are scene values, set before the object wakes.
// ShortNotePool and LongNotePool say which kind of note their template must
// make. Main thread only.
#include <memory>
#include <random>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"
#include "platform/pool/object_pool.h"

namespace mivo {

class EatableCollection;
class EatableObject;

class NotePool : public Component {
public:
    // Where idle notes wait, give or take a few units (whole numbers -5..4 on x and y).
    static constexpr Vec2 ReleasePosition{9999, 9999};
    // Verbose lines for every create, take and give back.
    static inline bool isDebug = true;

    // --- Scene values ------------------------------------------------------------
    const Template* noteTemplate = nullptr;
    // The note set taken notes go under; null: EatableCollection::Instance().
    EatableCollection* noteParent = nullptr;
    std::string objName;

    // Called by a note leaving the field: cancels its pending hit effect, parks it,
    // disables it and keeps it idle. An object this pool did not hand out is
    // refused with an Error line.
    void Release(EatableObject& note);
    // Destroys every idle note (Home does it).
    void Clear();

    int CountIdle() const;
    int CountActive() const;

protected:
    explicit NotePool(std::string name) : objName(std::move(name)) {}

    // An idle note (or a new one from the template), active, under the note set,
    // enabled, its movement's data refreshed, at worldPosition. Null (with an Error
    // line naming the pool) when no note can be made: no template, or a template
    // whose note is not of this pool's kind.
    EatableObject* TakeNote(Vec2 worldPosition);
    // The kind of note this pool hands out, and its name for log lines.
    virtual bool IsOwnKind(const EatableObject& note) const = 0;
    virtual const char* KindName() const = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    EatableObject* Create();
    void OnTake(EatableObject* note);
    void OnGiveBack(EatableObject* note);
    Vec2 ParkingSpot();
    void Log(const std::string& what) const;

    std::unique_ptr<ObjectPool<EatableObject>> m_pool;
    // Fixed seed: parking spots repeat from run to run.
    std::mt19937 m_random{20240601u};
};

}  // namespace mivo
