/*
 * Checks the step from a world of renderers to a DrawList, with no real drawing. A typical test
 * fills the scene, calls Build and compares the items' pictures, in drawing order, with a list
 * written out by hand, so a picture's name serves as its sprite's identity. Other tests look into
 * single items for vertices, indices and colours, or count BuildMeshes calls to tell a renderer
 * that was skipped from one whose meshes were culled. The render registry and the active sorting
 * layers are shared between tests, so each test must leave them as it found them.
 */
#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_mask.h"
#include "render_test_scene.h"

namespace mivo {
namespace {

using RenderSystemTest = RenderScene;

struct SortCase {
    const char* name;
    const char* layer;
    int order;
};

TEST_F(RenderSystemTest, DrawOrderIsLayerThenOrderThenEnableOrder) {
    // Created (and so enabled) in this order.
    const std::vector<SortCase> cases{
        {"ui", "UI", -10},          {"cat_front", "Cats", 5},   {"bg_b", "Background", 0},
        {"default_hi", "Default", 3}, {"cat_back", "Cats", -5}, {"bg_a", "Background", 0},
        {"notes", "Notes", 100},    {"default_lo", "Default", -3}, {"effects", "Effects", 0},
        {"bg_first", "Background", -1},
    };
    for (const SortCase& c : cases) {
        SpriteRenderer& r = AddSprite(c.name);
        r.sortingLayer = c.layer;
        r.sortingOrder = c.order;
    }
    // Each picture is different, so no sprites merge and each gives one item. The layer outweighs
    // the order: notes with order 100 comes before cat_back with -5, and ui with -10 is last. bg_b
    // precedes bg_a, both at order 0, because it was enabled first.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"bg_first", "bg_b", "bg_a", "default_lo", "default_hi",
                                                           "notes", "cat_back", "cat_front", "effects", "ui"}));
}

// A still backdrop asks for whole-texel copies; the sprites of the same picture
// that slide keep their exact coordinates, so the two never share a draw item.
TEST_F(RenderSystemTest, RoundingToTexelsIsTheRenderersOwnAndSplitsItems) {
    struct Row {
        bool first, second;
        std::vector<bool> items;  // roundToTexels of each item, in order
    };
    // Both sprites share picture, layer and order, so only the flag can part them: true, true
    // gives one item, while true, false gives two in enable order.
    for (const Row& row : {Row{false, false, {false}}, Row{true, true, {true}}, Row{true, false, {true, false}},
                           Row{false, true, {false, true}}}) {
        SCOPED_TRACE(std::to_string(row.first) + std::to_string(row.second));
        SpriteRenderer& a = AddSprite("sky", {0, 0});
        SpriteRenderer& b = AddSprite("sky", {1, 0});
        a.roundToTexels = row.first;
        b.roundToTexels = row.second;
        const DrawList list = Build();
        std::vector<bool> seen;
        for (const DrawItem& item : list.items) seen.push_back(item.roundToTexels);
        EXPECT_EQ(seen, row.items);
        world.Destroy(a.GetGameObject());
        world.Destroy(b.GetGameObject());
        // Destroyed objects are gone once a frame has run, which keeps this row's pair out of the
        // next row's list.
        engine.RunFrame(1.0 / 60);
    }
}

TEST_F(RenderSystemTest, ReenabledRendererGoesOnTopOfItsTies) {
    SpriteRenderer& a = AddSprite("a");
    AddSprite("b");
    AddSprite("c");
    a.SetEnabled(false);
    // Switching the renderer on again puts it behind b and c: the latest enabling breaks the tie,
    // not the creation.
    a.SetEnabled(true);
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(RenderSystemTest, DisabledOrInactiveRenderersAreNotDrawn) {
    SpriteRenderer& a = AddSprite("a");
    SpriteRenderer& b = AddSprite("b");
    AddSprite("c");
    a.SetEnabled(false);
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"c"}));
    // Reactivating the object counts as enabling its renderer anew, so b lands behind c although
    // it was created first. The renderer a stays out because its own flag is still off.
    b.GetGameObject().SetActive(true);
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"c", "b"}));
}

TEST_F(RenderSystemTest, ChildOfInactiveParentIsNotDrawn) {
    GameObject& parent = world.CreateObject("parent");
    SpriteRenderer& child = AddSprite("child");
    child.GetGameObject().SetParent(&parent);
    // Only the parent is switched off. The child's own flags stay on, so an empty list shows that
    // the parent's state counts too.
    parent.SetActive(false);
    EXPECT_TRUE(Build().items.empty());
}

TEST_F(RenderSystemTest, DestroyedRenderersAreGoneAfterTheFrame) {
    SpriteRenderer& a = AddSprite("a");
    SpriteRenderer& b = AddSprite("b");
    AddSprite("c");
    engine.RunFrame(1.0 / 60);
    world.Destroy(a.GetGameObject());
    b.Destroy();  // the component only
    engine.RunFrame(1.0 / 60);
    // Under AddressSanitizer a stale registry entry would be a use after free here.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"c"}));
}

TEST(RenderRegistry, EngineTeardownLeavesNoEntries) {
    {
        // The engine has its own scope so that its teardown runs before the checks below. The
        // exact count of 1 also needs earlier tests to have left the shared registry empty.
        Engine engine;
        GameObject& o = engine.GetWorld().CreateObject("o");
        o.AddComponent<Camera>();
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<SpriteMask>();
        ASSERT_EQ(RenderRegistry::Instance().Renderers().size(), 1u);
    }
    EXPECT_TRUE(RenderRegistry::Instance().Renderers().empty());
    EXPECT_TRUE(RenderRegistry::Instance().Masks().empty());
    EXPECT_TRUE(RenderRegistry::Instance().Cameras().empty());
}

TEST_F(RenderSystemTest, SpriteQuadLandsOnTheRightPixels) {
    AddSprite("a", {1, 2}, {1, 0.5f});
    const DrawList list = Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    ASSERT_EQ(item.vertices.size(), 4u);
    // The extremes start far outside the picture so that the first vertex replaces them, and the
    // result does not depend on the order of the corners.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const DrawVertex& v : item.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // x: world 0.5..1.5 from the view's left edge -2.8125; y down from the view's top 5.
    EXPECT_FLOAT_EQ(left, (0.5f + 2.8125f) * kPpu);
    // At 96 pixels per unit the box comes to x 318..414 and y 264..312. The top uses the larger
    // world y, 2.25, because pixels count downwards.
    EXPECT_FLOAT_EQ(right, (1.5f + 2.8125f) * kPpu);
    EXPECT_FLOAT_EQ(top, (5 - 2.25f) * kPpu);
    EXPECT_FLOAT_EQ(bottom, (5 - 1.75f) * kPpu);
    EXPECT_EQ(item.indices.size(), 6u);
    // The item carries the sprite's drawn size in pixels: 1 x 0.5 units become 96 x 48.
    EXPECT_FLOAT_EQ(item.picturePixels.x, kPpu);
    EXPECT_FLOAT_EQ(item.picturePixels.y, kPpu / 2);
}

TEST_F(RenderSystemTest, ColourBecomesBytes) {
    SpriteRenderer& r = AddSprite("a");
    r.color = {1, 0.5f, 0, 0.25f};
    // The vertex is copied because the list is a temporary that dies with this statement. Channels
    // round to the nearest byte: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75 becomes 64,
    // where truncation would give 127 and 63.
    const DrawVertex v = Build().items.at(0).vertices.at(0);
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 128);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 64);
}

TEST_F(RenderSystemTest, NeighboursWithTheSameTextureShareOneItem) {
    AddSprite("note", {-1, 0});
    AddSprite("note", {1, 0});
    AddSprite("cat");
    AddSprite("note", {0, 3});
    const DrawList list = Build();
    // Only neighbours in drawing order merge. The cat comes between the second and the last note,
    // so joining all three would change that order.
    EXPECT_EQ(Pictures(list), (std::vector<std::string>{"note", "cat", "note"}));
    EXPECT_EQ(list.items[0].vertices.size(), 8u);
    // The second quad's indices point at its own vertices.
    EXPECT_EQ(list.items[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Four quads of two triangles each, summed over the three items.
    EXPECT_EQ(list.TriangleCount(), 8u);
}

TEST_F(RenderSystemTest, RenderersOutsideTheViewAreSkipped) {
    AddSprite("left", {-4, 0});  // view is x -2.81..2.81
    AddSprite("above", {0, 6});
    AddSprite("edge", {2.9f, 0});  // half of it still shows
    camera->GetTransform().SetPosition({0, 0});
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"edge"}));
    // The view now spans y 1..11, which takes in "above" at 5.5..6.5 and leaves the two sprites at
    // y 0 outside.
    camera->GetTransform().SetPosition({0, 6});
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"above"}));
}

// Renderers that count how often their geometry is asked for.
template <class Base>
class Counting : public Base {
public:
    // Mutable because BuildMeshes is const and still has to count its calls.
    mutable int builds = 0;
    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override {
        ++builds;
        Base::BuildMeshes(context, out);
    }
};

// A renderer that cannot say where it draws: always built, its meshes culled.
class Unbounded : public Counting<SpriteRenderer> {
public:
    std::optional<Rect> CullBounds() const override { return std::nullopt; }
};

TEST_F(RenderSystemTest, RenderersWhoseBoxesMissTheViewAreNeverBuilt) {
    struct Case {
        const char* name;
        Vec2 position;
        bool built;
    };
    // The view spans x -2.81..2.81, y -5..5; the sprites are 1 x 1.
    const Case cases[] = {
        {"inside", {0, 0}, true},
        {"half over the top", {0, 5.4f}, true},
        {"far above", {0, 20}, false},
        {"just past the right", {3.4f, 0}, false},
        {"below", {0, -6}, false},
    };
    // Edges decide, not centres: at y 5.4 the sprite spans 4.9..5.9 and dips below the top at 5,
    // while at x 3.4 it starts at 2.9, just past 2.8125.
    for (const Case& c : cases) {
        GameObject& o = world.CreateObject(c.name);
        o.GetTransform().SetPosition(c.position);
        auto& sprite = o.AddComponent<Counting<SpriteRenderer>>();
        sprite.sprite.picture = c.name;
        sprite.sprite.size = {1, 1};
        Build();
        EXPECT_EQ(sprite.builds, c.built ? 1 : 0) << c.name;
        world.Destroy(o);
        engine.RunFrame(1.0 / 60);
    }
}

TEST_F(RenderSystemTest, AWideLineJustOutsideTheViewStillDrawsItsEdge) {
    // The points lie above the top of the view; half of the line's width reaches in.
    auto& edge = world.CreateObject("edge").AddComponent<Counting<LineRenderer>>();
    // The lower edge lies at 5.3 - 0.5 = 4.8. Bounds taken from the points alone would lose the
    // line.
    edge.points = {{-1, 5.3f}, {1, 5.3f}};
    edge.SetWidth(1);
    edge.texture = "edge";
    // A sharp corner above the view: its mitre reaches down into it.
    auto& corner = world.CreateObject("corner").AddComponent<Counting<LineRenderer>>();
    // Half the width below the tip reaches only 5.25 - 0.2 = 5.05, so this line can show only
    // through its mitre, which at full length ends near 4.47.
    corner.points = {{-0.2f, 6}, {0, 5.25f}, {0.2f, 6}};
    corner.SetWidth(0.4f);
    corner.texture = "corner";
    auto& far = world.CreateObject("far").AddComponent<Counting<LineRenderer>>();
    far.points = {{-1, 9}, {1, 9}};
    far.SetWidth(1);
    far.texture = "far";
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"edge", "corner"}));
    // The far line's lower edge is at 8.5, so its box misses the view and no mesh is made in the
    // first place.
    EXPECT_EQ(far.builds, 0);
}

TEST_F(RenderSystemTest, ARendererWithoutABoxIsBuiltAndItsMeshesCulled) {
    GameObject& o = world.CreateObject("unbounded");
    o.GetTransform().SetPosition({0, 20});
    auto& sprite = o.AddComponent<Unbounded>();
    sprite.sprite.picture = "unbounded";
    sprite.sprite.size = {1, 1};
    EXPECT_TRUE(Build().items.empty());
    // One build and no item: the sprite got past the box test and its mesh was dropped afterwards.
    EXPECT_EQ(sprite.builds, 1);
}

TEST_F(RenderSystemTest, WithoutCameraNothingIsDrawnAndBackgroundIsBlack) {
    AddSprite("a");
    camera->SetEnabled(false);
    EXPECT_TRUE(Build().items.empty());
    // A disabled camera counts as no camera, for the colour as well as for the items.
    EXPECT_EQ(RenderSystem::BackgroundColor(world), Color::Black());
    camera->SetEnabled(true);
    camera->backgroundColor = Color::FromHex(0x336699);
    EXPECT_EQ(RenderSystem::BackgroundColor(world), Color::FromHex(0x336699));
}

TEST_F(RenderSystemTest, UnknownLayerDrawsAsDefaultWithOneWarning) {
    ScopedLogCapture log;
    SpriteRenderer& a = AddSprite("typo");
    a.sortingLayer = "Noets";
    SpriteRenderer& b = AddSprite("default");
    b.sortingLayer = "Default";
    b.sortingOrder = 1;
    AddSprite("background").sortingLayer = "Background";
    // The unknown layer falls in with Default, where order 0 puts typo ahead of the sprite with
    // order 1.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"background", "typo", "default"}));
    // This build meets the same name again, so a warning for each frame would make the count 2.
    Build();
    int warnings = 0;
    for (const std::string& line : log.Lines()) warnings += line.find("Noets") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    SortingLayers::Active().SetNames(SortingLayers::DefaultNames());  // forget the report for other tests
}

TEST(SortingLayers, CustomListKeepsDefaultAndOrder) {
    SortingLayers layers({"Back", "Front"});
    // Default is put in front when the given list lacks it. A layer's order is its index here, so
    // Back is 1 and Front is 2.
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default", "Back", "Front"}));
    EXPECT_EQ(layers.Order("Front"), 2);
    ScopedLogCapture log;
    // An unknown name gets 0, the place of Default. Three lookups of two different names leave two
    // log lines, because each name is reported once.
    EXPECT_EQ(layers.Order("Missing"), 0);
    EXPECT_EQ(layers.Order("Missing"), 0);
    EXPECT_EQ(layers.Order("AlsoMissing"), 0);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace mivo
