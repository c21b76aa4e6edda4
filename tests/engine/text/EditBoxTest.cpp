// EditBox: tap to edit, the keyboard height taken from the device, typing cut to the maximum length.
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/EditBox.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Touches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

using ::testing::InSequence;
using ::testing::StrictMock;

// The callbacks record what the box reports. Because the text comes as an argument, an expectation
// can pin the exact bytes that were kept.
class MockDelegate : public EditBoxDelegate {
public:
    MOCK_METHOD(void, editBoxEditingDidBegin, (EditBox*), (override));
    MOCK_METHOD(void, editBoxEditingDidEnd, (EditBox*), (override));
    MOCK_METHOD(void, editBoxTextChanged, (EditBox*, const std::string&), (override));
    MOCK_METHOD(void, editBoxReturn, (EditBox*), (override));
};

class EditBoxTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        // The sheet has to exist and its frames be registered before the box is made, since the
        // background is looked up by frame name.
        fixtures().sheet("res/ui/ui-all.plist", {{"input_bg.png", 20, 20}}, Size(32, 32));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/ui-all.plist");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        frames().step();
        box = EditBox::create(Size(300, 60), Scale9Sprite::createWithSpriteFrameName("input_bg.png"));
        box->setPosition(500, 400);
        box->setDelegate(&delegate);
        scene->addChild(box);
    }

    Scene* scene = nullptr;
    EditBox* box = nullptr;
    // StrictMock turns a callback without an expectation into a failure, so the steps that must
    // stay silent need no assertion of their own.
    StrictMock<MockDelegate> delegate;
};

TEST_F(EditBoxTest, TapInsideBeginsEditingWithTheDeviceKeyboardHeight) {
    EXPECT_EQ(box->getContentSize(), Size(300, 60));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Device::setKeyboardHeight(320);
    Touches touches;

    touches.tap(Vec2(100, 100));  // outside: nothing
    EXPECT_FALSE(box->isEditing());

    // The height is checked inside the callback, so a height stored only after the delegate was
    // told would fail here.
    EXPECT_CALL(delegate, editBoxEditingDidBegin(box)).WillOnce([&](EditBox* b) {
        EXPECT_EQ(b->getKeyboardHight(), 320.f);  // set before the delegate hears of it
    });
    touches.tap(Vec2(640, 420));  // inside (350..650, 370..430)
    EXPECT_TRUE(box->isEditing());
    ::testing::Mock::VerifyAndClearExpectations(&delegate);

    // Hidden (through an ancestor) or disabled boxes do not claim taps.
    Node* parent = Node::create();
    scene->addChild(parent);
    // The extra reference keeps the box alive while it has no parent; it is given back once the
    // new parent holds the box.
    box->retain();
    box->removeFromParent();
    parent->addChild(box);
    box->release();
    parent->setVisible(false);
    touches.tap(Vec2(500, 400));
    parent->setVisible(true);
    box->setEnabled(false);
    touches.tap(Vec2(500, 400));
    // The earlier expectation has been cleared, so a begin callback from the disabled box would
    // fail the strict mock.
    box->beginEditing();
}

TEST_F(EditBoxTest, TypingIsCutToMaxLengthInCodePointsAndEndingTellsInOrder) {
    box->setMaxLength(4);
    box->setText("far longer than four");  // setText does not cut
    EXPECT_EQ(box->getText(), "far longer than four");
    {
        // The sequence fixes the order: three text changes, then the end of editing, then the
        // return.
        InSequence order;
        // The literal is split because "d" is a hex digit and would otherwise be read as part of
        // the escape before it.
        EXPECT_CALL(delegate, editBoxTextChanged(box, "ab\xE4\xB8\xAD" "d"));
        EXPECT_CALL(delegate, editBoxTextChanged(box, "x\xFF" "yz"));
        EXPECT_CALL(delegate, editBoxTextChanged(box, "ok"));
        EXPECT_CALL(delegate, editBoxEditingDidEnd(box));
        EXPECT_CALL(delegate, editBoxReturn(box));
    }
    // Four code points are kept, a, b, U+4E2D and d, which take six bytes; a cut by bytes would
    // give another text.
    box->typeText("ab\xE4\xB8\xAD" "defg");
    EXPECT_EQ(box->getText(), "ab\xE4\xB8\xAD" "d");
    box->typeText("x\xFF" "yz!!");  // an invalid byte counts as one
    // Typing replaces the text instead of adding to it, so the result is "ok" alone.
    box->typeText("ok");
    box->endEditing();

    box->setEnabled(false);
    box->typeText("ignored");
    // The end expectation has been used up, so a second report from the disabled box would fail.
    box->endEditing();
    EXPECT_EQ(box->getText(), "ok");

    box->setEnabled(true);
    // A maximum of 0 means no limit: the 19 characters typed below are kept whole.
    box->setMaxLength(0);
    box->setDelegate(nullptr);
    box->typeText("no limit at all now");
    EXPECT_EQ(box->getText(), "no limit at all now");
}

TEST_F(EditBoxTest, TheEditingBoxIsTheOneWhoseEditingBeganUntilItEndsOrTheBoxGoes) {
    // Without this, the begin and end callbacks would reach the strict mock, which expects none
    // here.
    box->setDelegate(nullptr);
    EXPECT_EQ(EditBox::editingBox(), nullptr);
    box->beginEditing();
    EXPECT_EQ(EditBox::editingBox(), box);

    // A second box taking over, then ending: the first one's end no longer clears it.
    EditBox* other = EditBox::create(Size(100, 40), nullptr);
    scene->addChild(other);
    other->beginEditing();
    EXPECT_EQ(EditBox::editingBox(), other);
    box->endEditing();
    EXPECT_EQ(EditBox::editingBox(), other);
    other->endEditing();
    EXPECT_EQ(EditBox::editingBox(), nullptr);

    // A disabled box neither begins nor ends; a box that goes while editing leaves none behind.
    other->setEnabled(false);
    other->beginEditing();
    EXPECT_EQ(EditBox::editingBox(), nullptr);
    other->setEnabled(true);
    other->beginEditing();
    other->removeFromParent();
    // The frame is stepped before the check, so a null answer is required only from the next frame
    // on.
    frames().step();
    EXPECT_EQ(EditBox::editingBox(), nullptr);
}

}  // namespace
}  // namespace engine::test
