#pragma once
// Builds one cat of the play field into a World: the object the scene controller
// finds by its tag "Cat", with its steering, its mouth, its anticipation and its art.
// Called by the gameplay scene (and tools, tests) once per cat, before the first
// frame of the scene, so every part hears the first state change and the tuning
// values being read.
//
// Object tree (world units; the cat is 1.6 wide and 2.0 tall, its art 256 x 320
// pixels, so 160 pixels per unit; y = 0 of the cat is its mouth):
//   <name>          tag "Cat", at (home x, mouthY); CatMovement, CatEatableAwareness
//     Body          CatMovement::body (x scale +1 faces right, -1 left)
//       Art         x scale -1 for the right cat, whose art is drawn facing left
//         StillCatSkeleton       poses the parts by the behaviour's clips
//         Shadow, LowerBody      sprites: shadow, body (tail, legs, belly)
//         UpperBody CatScalable (UpperBodies): grows around the mouth
//           Head, Eyes, MouthPart   sprites (eyes and mouth show the clip's expression)
//           EatPosition          invisible SpriteRenderer at the mouth (eatPosition)
//       CharacterAnimation (on Body): which clip plays as the game goes and the cat eats
//     Mouth         Collider2D mouthSize, from 0.9 below the mouth line up to it; CatBodyLogicCollision
//     Anticipation  Collider2D anticipationSize, from the floor line up; CatBodyAnimCollision
//     AutoHitLeft, AutoHitRight   x = -/+ autoHitHalfWidth
//     Praise        RandomText; its child Word is the praise word's text
//     EatVfx        the eat effects' pooled particle systems
//   (root also: CatVFX, the mouth's effects; CatSkinSetup, the character's skin)
// Every sprite is on the sorting layer "Cats". The mouth opens as the eat clip
// starts (at the anticipation event, or the eat) and bites on the note's beat.
//
// Sizes, for lanes 0.95 apart and notes with a 0.7 x 0.7 collider:
//   mouth 0.6 wide: a cat on a lane overlaps a note only within 0.65 of its x, so
//     never the next lane's note (0.95 away), even grown to 1.2 (0.71).
//   mouth from 0.9 below the mouth line up to it: a note overlaps it from 0.35
//     above the line (eaten about 55 ms before its beat, so the bite lands on the
//     music) until it has passed the floor line at -3.5; after the line a note
//     falls at up to ~110 units/s, and the 0.85 of overlap below the line still
//     holds it for at least one frame of 25 ms before the floor takes it.
//   anticipation 2.4 wide, from the bottom of the mouth to 2.5 above it: about
//     0.2 s of warning at the default speed of 6.5 units per second.
#include <memory>
#include <string>

#include "cats/anim/still_cat_clips.h"
#include "cats/cat_art_list.h"
#include "platform/engine/math.h"

namespace mivo {

class CatBodyAnimCollision;
class CatSkinSetup;
class CatVFX;
class CharacterAnimation;
class RandomText;
class SkeletonAnimation;
class StillCatSkeleton;
struct CatRig;
class CatBodyLogicCollision;
class CatEatableAwareness;
class CatMovement;
class CatScalable;
class Collider2D;
class GameObject;
class SpriteRenderer;
class World;

struct CatBuildOptions {
    bool isLeft = true;
    // Object name; empty: "LeftCat" / "RightCat".
    std::string name;
    // World y of the mouth at home: the sync line.
    float mouthY = -3.0f;
    // Where the cat stands when built: its side's home x (CatMovement::homeX), or
    // startX when startAtHome is false (tools, tests).
    bool startAtHome = true;
    float startX = 0;
    // Art folder and parts as assets/art/cats/cats.json lists them.
    std::string artFolder = "art/cats";

    // Layout (see the top of this file).
    Vec2 catSize{1.6f, 2.0f};
    Vec2 mouthSize{0.6f, 0.9f};
    // Centre of the mouth box below the mouth line: the box reaches up to the line,
    // so a note is eaten from when its centre is half a note (0.35) above the line,
    // about 55 ms before its beat at the default speed, and down past the floor line.
    float mouthOffsetY = -0.45f;
    float anticipationWidth = 2.4f;
    float anticipationHeight = 2.5f;
    float autoHitHalfWidth = 0.35f;
    // The animated cats' rig (shared by both cats); null: read from the resources
    // when loadRig, and without one the cat is the still art.
    std::shared_ptr<const CatRig> rig;
    bool loadRig = true;
    // The still cats' clips, skins and animation names (shared by both cats); null:
    // read from the resources, or the cat stands still in its rest pose.
    std::shared_ptr<const StillCatClips> clips;
    // The praise word: how high above the mouth, and its line height.
    float praiseHeight = 1.45f;
    float praiseTextSize = 0.7f;
    // Physics layer of the cat's triggers; the builder makes it not meet itself, so
    // a cat's own triggers (and the two cats) never report each other.
    int colliderLayer = 8;
};

// What BuildCat made, for the scene and tests.
struct CatParts {
    GameObject* root = nullptr;
    CatMovement* movement = nullptr;
    CatEatableAwareness* awareness = nullptr;
    CatBodyLogicCollision* mouth = nullptr;
    Collider2D* mouthCollider = nullptr;
    CatBodyAnimCollision* anticipation = nullptr;
    Collider2D* anticipationCollider = nullptr;
    CatScalable* upperBodyScale = nullptr;
    GameObject* body = nullptr;
    GameObject* upperBody = nullptr;
    SpriteRenderer* eatPosition = nullptr;
    SpriteRenderer* lowerBody = nullptr;
    SpriteRenderer* eyesPart = nullptr;
    SpriteRenderer* mouthPart = nullptr;
    StillCatSkeleton* skeleton = nullptr;
    CharacterAnimation* animation = nullptr;
    CatVFX* vfx = nullptr;
    RandomText* praise = nullptr;
    CatSkinSetup* skinSetup = nullptr;
    // The animated cat's two bodies (null for the still art).
    SkeletonAnimation* stateBody = nullptr;
    SkeletonAnimation* clipBody = nullptr;
};

// Builds the cat as a root object of `world` (or under `parent`). The cat's
// components wake when it is complete, so CatMovement sees isLeft at Awake.
CatParts BuildCat(World& world, const CatBuildOptions& options, GameObject* parent = nullptr);

}  // namespace mivo
