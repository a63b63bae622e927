/*
 * Assembles one cat as a tree of game objects and wires its components together by pointer.
 * BuildCat settles the art and physics layer first, then creates a sleeping root, its steering and
 * one of two kinds of art: still sprites, or two bodies driven by a rig. The mouth and
 * anticipation triggers follow, and only then the animation components, because these take
 * pointers to both triggers. Effects and the praise word come last, and waking the root starts
 * everything at once. The returned CatParts holds plain pointers into the world, some of them null
 * depending on the kind of art.
 */
#include "cats/cat_builder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "cats/anim/cat_animator_speed.h"
#include "cats/anim/cat_face_animation.h"
#include "cats/anim/cat_full_body_anim_controller.h"
#include "cats/anim/cat_rig.h"
#include "cats/anim/cat_rig_bodies.h"
#include "cats/anim/cat_skin_setup.h"
#include "cats/anim/mix_match_body_anim_and_current_anim.h"
#include "cats/anim/runtime_cat_animator.h"
#include "cats/anim/cat_vfx.h"
#include "cats/anim/character_animation.h"
#include "cats/anim/random_text.h"
#include "cats/anim/still_cat_skeleton.h"
#include "cats/cat_art_list.h"
#include "cats/cat_body_anim_collision.h"
#include "cats/cat_body_logic_collision.h"
#include "cats/cat_eatable_awareness.h"
#include "cats/cat_movement.h"
#include "cats/cat_scalable.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

constexpr const char* kCatTag = "Cat";
constexpr const char* kCatLayer = "Cats";

// Both the rigged and the still cat fill their CharacterAnimation through this one copy. A name
// field added to both structs has to be added here too, or the component keeps its own default for
// it.
void ApplyNames(const CatAnimationNames& names, CharacterAnimation& animation) {
    animation.animIdleStart = names.animIdleStart;
    animation.animIdleActions = names.animIdleActions;
    animation.animIdlePlaying = names.animIdlePlaying;
    animation.animEatShot = names.animEatShot;
    animation.animEatLongBegin = names.animEatLongBegin;
    animation.animEatLongLoop = names.animEatLongLoop;
    animation.animEatLongEnd = names.animEatLongEnd;
    animation.animMissedObject = names.animMissedObject;
    animation.animLose = names.animLose;
    animation.animVictory = names.animVictory;
    animation.animLoading = names.animLoading;
    animation.animTail = names.animTail;
}

SpriteRenderer& AddPart(World& world, GameObject& parent, const std::string& name, const std::string& picture,
                        const CatBuildOptions& options, const CatArt& art, int order) {
    GameObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition({0, 0});
    // The vertical pivot is flipped because the art's mouth point is counted from the opposite
    // edge of the canvas. On a 256 x 320 canvas a mouth at (128, 200) gives the pivot (0.5, 1 -
    // 0.625) = (0.5, 0.375).
    Sprite sprite;
    sprite.picture = picture;
    sprite.size = options.catSize;
    // Every part is drawn on the same canvas; the pivot puts the canvas' mouth point
    // on the object's origin, so the parts line up around the mouth.
    sprite.pivot = {art.mouthCenter.x / art.viewBox.x, 1.0f - art.mouthCenter.y / art.viewBox.y};
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprite);
    renderer.sortingLayer = kCatLayer;
    renderer.sortingOrder = order;
    return renderer;
}

// Today's still art: the part pictures, posed by the still clips.
GameObject& BuildStillArt(World& world, GameObject& artRoot, const CatBuildOptions& options, const CatArt& art,
                          CatParts& parts, std::shared_ptr<const StillCatClips>& clips, StillCatSkeleton*& skeleton) {
    Engine& engine = world.GetEngine();
    // The art is const, so the lookup goes through at(), which does not insert an empty entry for
    // an unknown part. The art list therefore has to provide every part name asked for below.
    auto picture = [&](const char* part) { return art.parts.at(part); };
    // What covers what is decided by the art's slot numbers, not by the order in which the parts
    // are created here.
    AddPart(world, artRoot, "Shadow", picture("shadow"), options, art, art.SlotOf("shadow"));
    parts.lowerBody = &AddPart(world, artRoot, "LowerBody", picture("body"), options, art, art.SlotOf("body"));

    SpriteRenderer& lowerBody = *parts.lowerBody;

    // Head, eyes and mouth hang on an object of their own so that CatScalable can grow them around
    // the mouth while the shadow and lower body keep their size.
    GameObject& upper = world.CreateObject("UpperBody", &artRoot);
    upper.GetTransform().SetLocalPosition({0, 0});
    parts.upperBody = &upper;
    SpriteRenderer& head = AddPart(world, upper, "Head", picture("head"), options, art, art.SlotOf("head"));
    parts.eyesPart = &AddPart(world, upper, "Eyes", picture("eyes_open"), options, art, art.SlotOf("eyes_open"));
    parts.mouthPart =
        &AddPart(world, upper, "MouthPart", picture("mouth_closed"), options, art, art.SlotOf("mouth_closed"));

    // The still art's skeleton: the behaviour's clips pose these parts. Without
    // clips (tools and tests without the asset folder) the cat keeps its rest pose.
    clips = options.clips;
    // Clips handed in through the options win. Otherwise each call loads its own set, so a caller
    // building two cats shares one set by passing it in.
    if (!clips && engine.HasResources()) clips = std::make_shared<StillCatClips>(LoadStillCatClips(engine.GetResources()));
    // When this is skipped the skeleton stays null, and BuildCat then adds neither a
    // CharacterAnimation nor a CatSkinSetup to the still cat.
    if (clips) {
        skeleton = &artRoot.AddComponent<StillCatSkeleton>();
        skeleton->clips = clips;
        skeleton->eyes = parts.eyesPart;
        skeleton->mouth = parts.mouthPart;
        skeleton->fur = {&lowerBody, &head};
        // The same sign as the x scale of the Art object above these parts: 1 for the left cat, -1
        // for the right one.
        skeleton->mirror = options.isLeft ? 1.0f : -1.0f;
        for (const auto& [part, pictureName] : art.parts) skeleton->partPictures[part] = pictureName;
        parts.skeleton = skeleton;
    }

    return upper;
}

// The animated cat: two bodies of one skeleton, the state-machine body (idling,
// grooming: shown while the player gets ready and in the pause) and the clip
// body (CharacterAnimation: shown while playing), switched by the game state.
void BuildRiggedBodies(World& world, GameObject& body, GameObject& upper, const CatBuildOptions& options,
                       const CatRig& rig, CatBodyLogicCollision& mouth, CatBodyAnimCollision& anticipation,
                       CatParts& parts) {
    const CatRigSide& side = rig.Side(options.isLeft);
    // Both bodies share the rig's skeleton data and sit at the origin of UpperBody, so they
    // coincide and take on its growth together. Only the sorting layer is set here; the order
    // within it stays at the component's default.
    auto addBody = [&](const char* name) -> SkeletonAnimation& {
        GameObject& object = world.CreateObject(name, &upper);
        object.GetTransform().SetLocalPosition({0, 0});
        SkeletonAnimation& skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton.SetData(rig.skeleton);
        skeleton.sortingLayer = kCatLayer;
        return skeleton;
    };
    SkeletonAnimation& stateBody = addBody("StateBody");
    SkeletonAnimation& clipBody = addBody("ClipBody");
    CatRigBodies& bodies = body.AddComponent<CatRigBodies>();

    // The state-machine body and the state machines beside it.
    Animator* bodyAnimator = stateBody.UseAnimator(rig.bodyAnimator);
    // Several state machines run beside the main one on this single skeleton. The face is the one
    // taken from the cat's side of the rig; tail, blink and shadow are common to both cats.
    Animator* tail = bodies.AddAnimator(stateBody, rig.tailAnimator);
    Animator* blink = bodies.AddAnimator(stateBody, rig.blinkAnimator);
    Animator* face = bodies.AddAnimator(stateBody, side.faceAnimator);
    Animator* shadow = bodies.AddAnimator(stateBody, rig.shadowAnimator);
    // The clip body blinks and breathes too; its body and tail are CharacterAnimation's.
    bodies.AddAnimator(clipBody, rig.blinkAnimator);
    bodies.AddAnimator(clipBody, rig.shadowAnimator);
    // On this early return parts.animation, parts.stateBody and parts.clipBody are still null.
    // BuildCat goes on with the rest of the cat and leaves out the skin setup.
    if (!bodyAnimator || !tail || !blink || !face || !shadow) {
        PlatformLog::Error(body.Parent()->Name() + ": the cat's state machines did not start");
        return;
    }

    CatFullBodyAnimController& controller = stateBody.GetGameObject().AddComponent<CatFullBodyAnimController>();
    // The behaviour components keep the address of what Adapt returns, so it has to live as long
    // as they do. The same holds for the other Adapt calls below.
    controller.animator = &bodies.Adapt(*bodyAnimator, stateBody);
    controller.catBodyCollision = &mouth;
    controller.catBodyCollision_anim = &anticipation;
    CatFaceAnimation& faceAnimation = stateBody.GetGameObject().AddComponent<CatFaceAnimation>();
    faceAnimation.animator = &bodies.Adapt(*face, stateBody);
    faceAnimation.body = &mouth;
    faceAnimation.loopClipname = side.loopClipname;
    // The flag follows from the name: a side without a loop clip leaves it empty, and the face
    // then does not loop during a long note.
    faceAnimation.isLoopWhileEatLongNote = !side.loopClipname.empty();
    // This takes both receivers by reference, so it comes after they have been created and given
    // their animators and mouth.
    bodies.HandleClipEvents(*bodyAnimator, *face, controller, faceAnimation);
    CatAnimatorSpeed& speeds = stateBody.GetGameObject().AddComponent<CatAnimatorSpeed>();
    // Our clips are drawn at the speed they are meant to play.
    speeds.tailAnimSpeed = speeds.defaultFaceSpeed = speeds.shadowSpeed = 1;
    speeds.tailAnimator = &bodies.Adapt(*tail, stateBody);
    speeds.defaultFaceAnimator = &bodies.Adapt(*blink, stateBody);
    speeds.shadowAnimator = &bodies.Adapt(*shadow, stateBody);

    // CharacterAnimation and the switch below live on Body, the common ancestor, rather than on
    // one of the two bodies being switched.
    CharacterAnimation& animation = body.AddComponent<CharacterAnimation>();
    animation.bodySkeleton = &bodies.ClipSkeleton(clipBody, stateBody);
    animation.catBodyCollision = &mouth;
    animation.catBodyAnimCollision = &anticipation;
    animation.catController = &controller;
    ApplyNames(side.names, animation);
    // Set for the rigged cat only; the still cat keeps the component's default start action.
    animation.startAction = side.startAction;
    parts.animation = &animation;

    MixMatchBodyAnimAndCurrentAnim& mix = body.AddComponent<MixMatchBodyAnimAndCurrentAnim>();
    // Reuses the adapter already made for the controller, so both components drive the state body
    // through the same object.
    mix.bodyAnimator = controller.animator;
    mix.bodyGO = &stateBody.GetGameObject();
    mix.currentBodyBO = &clipBody.GetGameObject();
    // Stored at the very end, so a non-null stateBody or clipBody tells the caller that the rigged
    // cat was wired completely.
    parts.stateBody = &stateBody;
    parts.clipBody = &clipBody;
}

}  // namespace

CatParts BuildCat(World& world, const CatBuildOptions& options, GameObject* parent) {
    Engine& engine = world.GetEngine();
    // Tools and tests without an asset folder draw the standard parts.
    const CatArt art = engine.HasResources() ? LoadCatArt(engine.GetResources(), options.artFolder, options.isLeft)
                                             : StandardCatArt(options.artFolder, options.isLeft);
    const std::string name = options.name.empty() ? (options.isLeft ? "LeftCat" : "RightCat") : options.name;
    // Valid layers run from 0 to kLayerCount - 1. The check comes before the physics call so that
    // an out-of-range number never reaches it.
    if (options.colliderLayer >= 0 && options.colliderLayer < PhysicsWorld::kLayerCount) {
        engine.Physics().SetLayersCollide(options.colliderLayer, options.colliderLayer, false);
    } else {
        // A build with asserts stops here. With NDEBUG the assert vanishes, and the cat is logged
        // and built on layer 0.
        assert(false && "cat collider layer out of range");
        PlatformLog::Error("Cat " + name + ": collider layer " + std::to_string(options.colliderLayer) +
                           " is out of range; using 0");
    }
    const int layer = (options.colliderLayer >= 0 && options.colliderLayer < PhysicsWorld::kLayerCount)
                          ? options.colliderLayer
                          : 0;

    // The highest slot of the art is the base for everything drawn over it. With a top slot of 5
    // the marker gets 6, the eat effects 7 and the praise word 8. Art without slots counts as 0.
    int topSlot = 0;
    for (const auto& [part, slot] : art.drawSlot) topSlot = std::max(topSlot, slot);

    CatParts parts;
    GameObject& root = world.CreateObject(name, parent);
    // Built asleep: every component wakes once its fields are set (CatMovement reads
    // isLeft at Awake, the mouth and the scaling subscribe to each other).
    root.SetActive(false);
    root.SetTag(kCatTag);
    parts.root = &root;

    CatMovement& movement = root.AddComponent<CatMovement>();
    movement.isLeft = options.isLeft;
    const float side = options.isLeft ? -1.0f : 1.0f;
    // Only the size of homeX counts, the sign comes from the side: 2.5 and -2.5 both put the left
    // cat at -2.5. An explicit startX is used as given and is not mirrored.
    const float startX = options.startAtHome ? side * std::abs(movement.homeX) : options.startX;
    // A local position, so under a parent the cat's start and mouth line are relative to that
    // parent.
    root.GetTransform().SetLocalPosition({startX, options.mouthY});
    parts.movement = &movement;

    CatEatableAwareness& awareness = root.AddComponent<CatEatableAwareness>();
    awareness.catMovement = &movement;
    parts.awareness = &awareness;

    // --- Art ---------------------------------------------------------------------------
    GameObject& body = world.CreateObject("Body", &root);
    body.GetTransform().SetLocalPosition({0, 0});
    // Steering flips Body and not the root, so the triggers, the limits and the praise word beside
    // it are never mirrored.
    movement.body = &body.GetTransform();
    parts.body = &body;
    // The steering turns Body to +1 to face right. The left cat's art faces right
    // and the right cat's art is its mirror image (both look towards the middle at
    // rest), so the right cat's parts sit under one more mirror.
    GameObject& artRoot = world.CreateObject("Art", &body);
    // The two x scales multiply. At rest the right cat has Body -1 and Art -1, which gives +1 and
    // shows its picture as drawn; turned to the right it has 1 * -1 = -1, the mirror image. The
    // left cat has 1 * 1 at rest.
    artRoot.GetTransform().SetLocalScale(Vec2{options.isLeft ? 1.0f : -1.0f, 1.0f});
    std::shared_ptr<const CatRig> rig = options.rig;
    // A rig from the options is used even when loadRig is false, since that flag only governs
    // reading one from the resources.
    if (!rig && options.loadRig && engine.HasResources()) rig = LoadCatRig(engine.GetResources());
    StillCatSkeleton* skeleton = nullptr;
    std::shared_ptr<const StillCatClips> clips;
    GameObject* upperObject = nullptr;
    // Exactly one kind of art is built. With a rig just the empty UpperBody is made now, as its
    // bodies need the triggers created further down, and lowerBody, eyesPart, mouthPart and
    // skeleton stay null.
    if (!rig) {
        upperObject = &BuildStillArt(world, artRoot, options, art, parts, clips, skeleton);
    } else {
        upperObject = &world.CreateObject("UpperBody", &artRoot);
        upperObject->GetTransform().SetLocalPosition({0, 0});
        parts.upperBody = upperObject;
    }
    GameObject& upper = *upperObject;

    // Under UpperBody, so the marker follows the facing and the growth of the head. The origin is
    // the mouth point because of the pivot chosen in AddPart.
    GameObject& eatObject = world.CreateObject("EatPosition", &upper);
    eatObject.GetTransform().SetLocalPosition({0, 0});
    Sprite marker;
    // With the default size this is 256 / 1.6 = 160, so a mouth 48 pixels wide becomes 0.3 units.
    // The scale is taken from the width and used for both axes, which fits as long as catSize
    // keeps the canvas' proportions.
    const float pixelsPerUnit = art.viewBox.x / options.catSize.x;
    marker.size = {art.mouthSize.x / pixelsPerUnit, art.mouthSize.y / pixelsPerUnit};  // the art's mouth opening
    SpriteRenderer& eatPosition = eatObject.AddComponent<SpriteRenderer>(marker);
    eatPosition.sortingLayer = kCatLayer;
    eatPosition.sortingOrder = topSlot + 1;  // above every part
    eatPosition.color = Color{1, 1, 1, 0};  // a marker: effects start here, nothing shows
    parts.eatPosition = &eatPosition;
    awareness.eatPosition = &eatObject.GetTransform();

    // --- Mouth ----------------------------------------------------------------------------
    GameObject& mouthObject = world.CreateObject("Mouth", &root);
    // The trigger hangs on the root, outside the scaled UpperBody, so growth does not reach it
    // through the transform. CatScalable is given the collider by pointer instead.
    mouthObject.GetTransform().SetLocalPosition({0, 0});
    Collider2D& mouthCollider = mouthObject.AddComponent<Collider2D>(options.mouthSize, Vec2{0, options.mouthOffsetY});
    mouthCollider.SetLayer(layer);
    CatBodyLogicCollision& mouth = mouthObject.AddComponent<CatBodyLogicCollision>();
    mouth.catMovement = &movement;
    mouth.eatPosition = &eatPosition;
    parts.mouth = &mouth;
    parts.mouthCollider = &mouthCollider;

    CatScalable& scalable = upper.AddComponent<CatScalable>();
    scalable.objectName = CatScalable::ScaleObject::UpperBodies;
    scalable.catBody = &mouth;
    scalable.catCollider = &mouthCollider;
    parts.upperBodyScale = &scalable;

    // --- Anticipation -----------------------------------------------------------------------
    GameObject& leftLimit = world.CreateObject("AutoHitLeft", &root);
    // The limits are children of the root and so travel with the cat, staying at a fixed distance
    // on either side of it.
    leftLimit.GetTransform().SetLocalPosition({-options.autoHitHalfWidth, 0});
    GameObject& rightLimit = world.CreateObject("AutoHitRight", &root);
    rightLimit.GetTransform().SetLocalPosition({options.autoHitHalfWidth, 0});

    GameObject& anticipationObject = world.CreateObject("Anticipation", &root);
    anticipationObject.GetTransform().SetLocalPosition({0, 0});
    // From the bottom of the mouth up.
    const float bottom = options.mouthOffsetY - options.mouthSize.y / 2;
    Collider2D& anticipationCollider = anticipationObject.AddComponent<Collider2D>(
        Vec2{options.anticipationWidth, options.anticipationHeight}, Vec2{0, bottom + options.anticipationHeight / 2});
    anticipationCollider.SetLayer(layer);
    CatBodyAnimCollision& anticipation = anticipationObject.AddComponent<CatBodyAnimCollision>();
    anticipation.autoHitLeftLimit = &leftLimit.GetTransform();
    anticipation.autoHitRightLimit = &rightLimit.GetTransform();
    anticipation.catMovement = &movement;
    anticipation.catAwareness = &awareness;
    parts.anticipation = &anticipation;
    parts.anticipationCollider = &anticipationCollider;

    // --- Behaviour: body animation, eat effects, praise word, skin -----------------------
    if (rig) BuildRiggedBodies(world, body, upper, options, *rig, mouth, anticipation, parts);
    // The skeleton is set only for still art that has clips, so this never adds a second
    // CharacterAnimation beside the rigged one, and clips can be dereferenced here.
    if (skeleton) {
        CharacterAnimation& animation = body.AddComponent<CharacterAnimation>();
        animation.bodySkeleton = skeleton;
        animation.catBodyCollision = &mouth;
        animation.catBodyAnimCollision = &anticipation;
        ApplyNames(clips->names, animation);
        parts.animation = &animation;
    }
    // Null for a still cat without clips and for a rigged cat whose state machines did not start;
    // neither has a character to put a skin on.
    if (parts.animation) {
        CatSkinSetup& skin = root.AddComponent<CatSkinSetup>();
        skin.character = parts.animation;
        parts.skinSetup = &skin;
    }

    // The word rises and scales on its own object; Praise keeps its place above the head.
    GameObject& praiseObject = world.CreateObject("Praise", &root);
    praiseObject.GetTransform().SetLocalPosition({0, options.praiseHeight});
    GameObject& wordObject = world.CreateObject("Word", &praiseObject);
    TextRenderer& word = wordObject.AddComponent<TextRenderer>();
    word.size = options.praiseTextSize;
    word.font = TextRenderer::kBoldFont;
    word.sortingLayer = kCatLayer;
    word.sortingOrder = topSlot + 3;
    // Fully transparent from the start, so no word shows before the praise component uses it.
    word.color = Color::White().WithAlpha(0);
    RandomText& praise = praiseObject.AddComponent<RandomText>();
    praise.text = &word;
    parts.praise = &praise;

    GameObject& vfxHolder = world.CreateObject("EatVfx", &root);
    CatVFX& vfx = root.AddComponent<CatVFX>();
    vfx.catMovement = &movement;
    vfx.vfxHolder = &vfxHolder;
    vfx.textFx = &praise;
    // The effects take the marker's transform, so they start at the drawn mouth even while the
    // head is grown or turned.
    vfx.mouth = &eatObject.GetTransform();
    vfx.templates = EatEffectTemplates::Standard();
    vfx.sortingLayer = kCatLayer;
    vfx.sortingOrder = topSlot + 2;
    // Closes the loop between mouth and effects. It waits until here because the effects need the
    // eat position and praise word first.
    mouth.catVFX = &vfx;
    parts.vfx = &vfx;

    // Wakes the whole tree in one go. A component added after this line would wake before its
    // fields are set, so new wiring belongs above it.
    root.SetActive(true);
    return parts;
}

}  // namespace mivo
