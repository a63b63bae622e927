/*
 * Drives the fade, position and zoom animations against a FakeElement and checks its fields after
 * stepped stretches of real time. Make builds one kind on the engine's tween manager, Appear or
 * Disappear starts it, and Advance runs the frames that write alpha, scale or position back into
 * the element. The kinds share one fixture element, so a pass first brings it to a known state,
 * with a new FakeElement or through SetDisappear. The waits are chosen around a delay of 0.2 s, an
 * appearance of 0.35 s and a disappearance of 0.2 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks_fixture.h"
#include "platform/tween/tween_manager.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_position.h"
#include "ui/animated_ui_zoom.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;
using blocks_test::FakeElement;

enum class Kind { Fade, Position, Zoom };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Fade: return "fade";
        case Kind::Position: return "position";
        case Kind::Zoom: return "zoom";
    }
    // Reached for a value outside the enumerators. The switch has no default, so a compiler can
    // warn when a new Kind lacks a case.
    return "?";
}

class AnimatedElements : public BlocksTest {
protected:
    // Builds an element in its shown state. The position kind takes its marks by address, so they
    // must outlive it, and a mark moved after this call still counts.
    std::unique_ptr<AnimatedUI> Make(Kind kind) {
        switch (kind) {
            case Kind::Fade: return std::make_unique<AnimatedUIFade>(engine->Tweens(), element);
            case Kind::Zoom: return std::make_unique<AnimatedUIZoom>(engine->Tweens(), element);
            case Kind::Position: {
                auto made = std::make_unique<AnimatedUIPosition>(engine->Tweens(), element);
                made->appearPosition = &shownMark;
                made->disappearPosition = &hiddenMark;
                return made;
            }
        }
        return nullptr;
    }
    // Hidden at once, as screens start their elements.
    std::unique_ptr<AnimatedUI> MakeHidden(Kind kind) {
        auto made = Make(kind);
        made->SetDisappear();
        return made;
    }

    // These fields are destroyed before the base destructor drops the engine. An animation that
    // writes to them must therefore be gone by the end of the test body, which is why the tests
    // keep theirs in locals.
    FakeElement element;
    FakeElement shownMark;
    FakeElement hiddenMark;
    std::vector<std::string> heard;
};

constexpr Kind kAllKinds[] = {Kind::Fade, Kind::Position, Kind::Zoom};

TEST_F(AnimatedElements, AppearWaitsItsDelayThenFadesInOverItsDurationInRealTime) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(Name(kind));
        // The element is not replaced between passes here: SetDisappear inside MakeHidden takes it
        // from the alpha of 1 the last pass left back to hidden.
        auto ui = MakeHidden(kind);
        EXPECT_FALSE(element.active);
        int completed = 0;
        ui->Appear([&] { ++completed; });
        EXPECT_TRUE(ui->isAppeared);
        EXPECT_TRUE(element.active);
        EXPECT_FLOAT_EQ(element.alpha, 0);

        Advance(0.15);  // inside appearDelay (0.2 s): not begun, though game time stands still
        EXPECT_FLOAT_EQ(element.alpha, 0);
        Advance(0.25);  // 0.2 s into appearDuration (0.35 s)
        EXPECT_GT(element.alpha, 0.2f);
        EXPECT_LT(element.alpha, 1.0f);
        EXPECT_EQ(completed, 0);
        Advance(0.2);  // past 0.55 s
        EXPECT_FLOAT_EQ(element.alpha, 1);
        EXPECT_EQ(completed, 1);
        // Half a second more would expose a completion action that runs twice.
        Advance(0.5);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(AnimatedElements, DisappearFadesOutWithoutDelayThenDeactivatesThenCompletes) {
    struct Case {
        Kind kind;
        bool deactivateOnDisappear;
    };
    for (Case c : {Case{Kind::Fade, true}, Case{Kind::Fade, false}, Case{Kind::Position, true},
                   Case{Kind::Zoom, true}, Case{Kind::Zoom, false}}) {
        SCOPED_TRACE(std::string(Name(c.kind)) + (c.deactivateOnDisappear ? ", deactivates" : ", stays active"));
        // The previous pass left alpha at 0 and perhaps the element inactive. Assigning in place
        // keeps its address, and the earlier animation was already destroyed with its pass.
        element = FakeElement{};
        auto ui = Make(c.kind);  // shown, as elements start
        ui->deactivateOnDisappear = c.deactivateOnDisappear;
        // Starts as true so that the deactivating cases pass only if the action ran and saw the
        // element already inactive. For the others, the count of completions proves that the
        // action ran.
        bool activeWhenCompleted = true;
        int completed = 0;
        ui->Disappear([&] {
            ++completed;
            activeWhenCompleted = element.active;
        });
        EXPECT_FALSE(ui->isAppeared);
        Advance(0.1);  // half of disappearDuration (0.2 s)
        EXPECT_GT(element.alpha, 0.05f);
        EXPECT_LT(element.alpha, 0.95f);
        EXPECT_TRUE(element.active);
        // Nine more frames bring the total to 0.25 s, past the 0.2 s fade.
        Advance(0.15);
        EXPECT_FLOAT_EQ(element.alpha, 0);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(activeWhenCompleted, !c.deactivateOnDisappear);
        EXPECT_EQ(element.active, !c.deactivateOnDisappear);
    }
}

TEST_F(AnimatedElements, OnlyThePositionElementObeysBeingDisabled) {
    struct Case {
        Kind kind;
        bool shown;
    };
    for (Case c : {Case{Kind::Fade, true}, Case{Kind::Zoom, true}, Case{Kind::Position, false}}) {
        SCOPED_TRACE(Name(c.kind));
        element = FakeElement{};
        auto ui = MakeHidden(c.kind);
        ui->SetEnabled(false);
        int completed = 0;
        ui->Appear([&] { ++completed; });
        // One second outlasts the 0.55 s of delay and duration, so an alpha still at 0 means that
        // the appearance was refused, not that it is late.
        Advance(1.0);
        EXPECT_EQ(ui->isAppeared, c.shown);
        EXPECT_EQ(element.active, c.shown);
        EXPECT_FLOAT_EQ(element.alpha, c.shown ? 1.0f : 0.0f);
        // The position element does not call its completion action either.
        EXPECT_EQ(completed, c.shown ? 1 : 0);
    }
}

TEST_F(AnimatedElements, DisablingHidesAtOnceAndADisabledPositionElementIgnoresDisappear) {
    AnimatedUIPosition ui(engine->Tweens(), element);
    ui.appearPosition = &shownMark;
    ui.disappearPosition = &hiddenMark;
    hiddenMark.position = {0, -900};
    ui.SetEnabled(false);
    EXPECT_FALSE(ui.isAppeared);
    EXPECT_FALSE(element.active);
    EXPECT_FLOAT_EQ(element.alpha, 0);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(element.position, (Vec2{0, -900}));

    ui.isAppeared = true;  // as if it had been shown before it was disabled
    int completed = 0;
    ui.Disappear([&] { ++completed; });
    Advance(0.5);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ui.isAppeared);
}

TEST_F(AnimatedElements, AZoomWithTheDefaultScalesGrowsFromNothingAndShrinksBackToNothing) {
    AnimatedUIZoom ui(engine->Tweens(), element);
    ui.SetDisappear();
    ui.Appear({});
    EXPECT_EQ(element.scale, (Vec2{0, 0}));
    Advance(0.15);
    EXPECT_EQ(element.scale, (Vec2{0, 0}));  // waits its delay at nothing
    // Now 0.35 s in, which is 0.15 s into the growth, so the scale must lie strictly between its
    // ends. The bounds are loose and do not fix the easing curve.
    Advance(0.2);
    EXPECT_GT(element.scale.x, 0.1f);
    EXPECT_LT(element.scale.x, 1.0f);
    Advance(0.3);
    // Compared exactly, not approximately: at 0.65 s the tween has ended and must have landed on
    // its end value.
    EXPECT_EQ(element.scale, (Vec2{1, 1}));

    bool done = false;
    ui.Disappear([&] { done = true; });
    // Starting to disappear must not make the scale jump; it leaves from full size on the frames
    // that follow.
    EXPECT_EQ(element.scale, (Vec2{1, 1}));
    Advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_EQ(element.scale, (Vec2{0, 0}));
    EXPECT_FALSE(element.active);
}

TEST_F(AnimatedElements, APositionElementSlidesFromItsHiddenMarkToItsShownMarkAndReportsIt) {
    shownMark.position = {0, 100};
    hiddenMark.position = {0, -900};
    AnimatedUIPosition ui(engine->Tweens(), element);
    ui.appearPosition = &shownMark;
    ui.disappearPosition = &hiddenMark;
    Subscription heardAppeared = ui.OnAppeared.Subscribe([&](AnimatedUI& who) {
        EXPECT_EQ(&who, &ui);
        heard.push_back("appeared");
    });
    ui.SetDisappear();
    element.position = {50, 50};  // wherever the layout left it
    ui.Appear([&] { heard.push_back("completed"); });
    // No frame has run yet: Appear itself moves the element to the hidden mark, so the slide does
    // not start from the layout's {50, 50}.
    EXPECT_EQ(element.position, (Vec2{0, -900}));
    // 0.2 s of delay and then 0.2 s of the 0.35 s slide, so y is somewhere between -900 and 100
    // and nobody has been told yet.
    Advance(0.4);
    EXPECT_GT(element.position.y, -900);
    EXPECT_LT(element.position.y, 100);
    EXPECT_TRUE(heard.empty());
    Advance(0.2);
    EXPECT_EQ(element.position, (Vec2{0, 100}));
    EXPECT_EQ(heard, (std::vector<std::string>{"appeared", "completed"}));

    // Already shown: it reports itself again, then completes, at once.
    heard.clear();
    // No Advance follows, so both reports must come from inside this call, in the same order as
    // after a real slide.
    ui.Appear([&] { heard.push_back("completed"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"appeared", "completed"}));
}

TEST_F(AnimatedElements, APositionElementLeavesByFadingWhereItStandsOrBySlidingBackWithoutTheFade) {
    for (bool fading : {true, false}) {
        SCOPED_TRACE(fading ? "fading" : "sliding");
        shownMark.position = {0, 100};
        hiddenMark.position = {0, -900};
        element = FakeElement{};
        element.position = {0, 100};
        AnimatedUIPosition ui(engine->Tweens(), element);
        ui.appearPosition = &shownMark;
        ui.disappearPosition = &hiddenMark;
        ui.fadingEffect = fading;
        bool done = false;
        ui.Disappear([&] { done = true; });
        Advance(0.1);
        if (fading) {
            EXPECT_EQ(element.position, (Vec2{0, 100}));
            EXPECT_LT(element.alpha, 0.95f);
        } else {
            // The slide runs from 100 down to -900. Halfway through its time, y below 0 shows
            // clear movement without fixing the curve, and alpha stays at 1 because the fade is
            // off.
            EXPECT_LT(element.position.y, 0);
            EXPECT_FLOAT_EQ(element.alpha, 1);
        }
        Advance(0.15);
        EXPECT_TRUE(done);
        EXPECT_EQ(element.position, (fading ? Vec2{0, 100} : Vec2{0, -900}));
        EXPECT_FALSE(element.active);
    }
}

TEST_F(AnimatedElements, WhatHasNothingToTweenCompletesAtOnce) {
    struct Case {
        const char* label;
        Kind kind;
        bool canvasGroup;
        bool marks;
        bool activeAfterAppear;
    };
    const Case cases[] = {
        {"fade without a canvas group", Kind::Fade, false, true, true},
        {"zoom without a canvas group", Kind::Zoom, false, true, true},
        {"position with its fade but without a canvas group", Kind::Position, false, true, true},
        {"position without its marks, sliding", Kind::Position, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        element = FakeElement{};
        element.canvasGroup = c.canvasGroup;
        auto ui = Make(c.kind);
        if (!c.marks) {
            // The cast is unchecked and valid because the one row without marks is of the position
            // kind. A row of another kind with marks set to false would make it undefined
            // behaviour.
            auto& position = static_cast<AnimatedUIPosition&>(*ui);
            position.appearPosition = nullptr;
            position.disappearPosition = nullptr;
            position.fadingEffect = false;
        }
        // Clears isAppeared, so the Appear below takes its real path and not the one for an
        // element that is already shown.
        ui->SetDisappear();
        ui->deactivateOnDisappear = false;  // keep what Appear leaves visible below
        // Set by hand so that the check after Appear tells whether Appear itself activated the
        // element. The position row without marks expects it to stay inactive although isAppeared
        // becomes true.
        element.active = false;
        int completed = 0;
        ui->Appear([&] { ++completed; });
        // Checked without running a frame, so the action must have been called inside Appear.
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(ui->isAppeared);
        EXPECT_EQ(element.active, c.activeAfterAppear);
        ui->Disappear([&] { ++completed; });
        EXPECT_EQ(completed, 2);
        EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
    }
}

TEST_F(AnimatedElements, AppearingStopsADisappearanceUnderWayWhoseActionNeverRuns) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(Name(kind));
        element = FakeElement{};
        auto ui = Make(kind);
        bool disappeared = false;
        ui->Disappear([&] { disappeared = true; });
        Advance(0.1);
        bool appeared = false;
        ui->Appear([&] { appeared = true; });
        // Long enough for the stopped disappearance, which had 0.1 s left, to end as well. Had it
        // survived, it would have run its action and deactivated the element.
        Advance(1.0);
        EXPECT_FALSE(disappeared);
        EXPECT_TRUE(appeared);
        EXPECT_TRUE(element.active);
        EXPECT_FLOAT_EQ(element.alpha, 1);
    }
}

TEST_F(AnimatedElements, AnElementGoneMidwayLeavesNoTweenBehindAndCallsNothing) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(Name(kind));
        element = FakeElement{};
        auto ui = MakeHidden(kind);
        bool completed = false;
        ui->Appear([&] { completed = true; });
        // 0.1 s past the delay, so the animation is destroyed while its tween is writing.
        Advance(0.3);
        ui.reset();
        // Read after the reset, so a write made during destruction would not count; what is
        // checked is that later frames add none.
        const int writes = element.writes;
        Advance(1.0);
        EXPECT_FALSE(completed);
        EXPECT_EQ(element.writes, writes);
        EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
    }
}

TEST_F(AnimatedElements, TwoElementsKeepTheirOwnTweens) {
    // Declared before the animations, so it is destroyed after the one that refers to it.
    FakeElement other;
    AnimatedUIFade first(engine->Tweens(), element);
    AnimatedUIFade second(engine->Tweens(), other);
    EXPECT_NE(first.TweenKey(), second.TweenKey());
    first.SetDisappear();
    second.SetDisappear();
    first.Appear({});
    second.Appear({});
    Advance(0.3);
    first.SetDisappear();  // kills only its own
    // 0.8 s in total, past the second element's 0.55 s. Were the tweens stopped by a shared key,
    // its alpha would have stuck partway.
    Advance(0.5);
    EXPECT_FLOAT_EQ(element.alpha, 0);
    EXPECT_FLOAT_EQ(other.alpha, 1);
}

}  // namespace
}  // namespace mivo
