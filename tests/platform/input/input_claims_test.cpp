// What the UI claims in Input and for how long: a pointer from its down through
// the frame of its up, a key until it is released; typed text for one frame.

#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(InputClaims, PointerClaimLastsThroughTheFrameOfItsUp) {
    Input input;
    input.BeginFrame();
    input.PointerDown(4, {10, 10});
    // A claim belongs to one pointer id, so 5 stays free while 4 is taken.
    input.ClaimPointer(4);
    EXPECT_TRUE(input.PointerClaimed(4));
    EXPECT_FALSE(input.PointerClaimed(5));
    input.BeginFrame();
    input.PointerMove(4, {20, 10});
    EXPECT_TRUE(input.PointerClaimed(4)) << "held: still the UI's";
    input.BeginFrame();
    input.PointerUp(4, {20, 10});
    EXPECT_TRUE(input.PointerClaimed(4)) << "the frame of the up still skips it";
    // It is the BeginFrame after the up that ends the claim, not PointerUp itself. Game code that
    // runs later in the frame of the up can therefore still see that the pointer was the UI's.
    input.BeginFrame();
    EXPECT_FALSE(input.PointerClaimed(4));
    input.PointerDown(4, {10, 10});
    EXPECT_FALSE(input.PointerClaimed(4)) << "the same id going down again is a new pointer";
}

TEST(InputClaims, TapWithinOneFrameCanBeClaimed) {
    Input input;
    input.BeginFrame();
    input.PointerDown(1, {10, 10});
    input.PointerUp(1, {10, 10});
    // Claiming still works after the up, because the pointer counts as present until the next
    // BeginFrame. Otherwise a quick tap would slip through to the game.
    input.ClaimPointer(1);
    EXPECT_TRUE(input.PointerClaimed(1));
    input.BeginFrame();
    EXPECT_FALSE(input.PointerClaimed(1));
}

TEST(InputClaims, KeyClaimLastsUntilReleasedAndHidesItFromTheGame) {
    Input input;
    input.BeginFrame();
    input.KeyDown(Key::Right);
    input.ClaimKey(Key::Right);
    // KeyHeld reports the physical key whoever owns it; GameKeyHeld leaves out claimed keys.
    EXPECT_TRUE(input.KeyHeld(Key::Right));
    EXPECT_FALSE(input.GameKeyHeld(Key::Right));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyClaimed(Key::Right)) << "held on: still the UI's";
    input.KeyUp(Key::Right);
    input.BeginFrame();
    EXPECT_FALSE(input.KeyClaimed(Key::Right));
    input.KeyDown(Key::Right);
    EXPECT_TRUE(input.GameKeyHeld(Key::Right)) << "a new press is the game's unless claimed again";
}

TEST(InputText, TypedTextIsThisFramesOnly) {
    Input input;
    input.BeginFrame();
    input.TextTyped("ca");
    // A two-byte UTF-8 character. Pieces typed within one frame are joined in the order they
    // arrive.
    input.TextTyped("\xC3\xA9");
    EXPECT_EQ(input.TypedText(), "ca\xC3\xA9");
    input.BeginFrame();
    EXPECT_EQ(input.TypedText(), "");
    EXPECT_FALSE(input.TextInputWanted());
    // Unlike the text, this flag is state that BeginFrame leaves alone.
    input.SetTextInputWanted(true);
    input.BeginFrame();
    EXPECT_TRUE(input.TextInputWanted()) << "a wish lasts until the field withdraws it";
}

}  // namespace
}  // namespace mivo
