// Tests of the slot buttons (lock states by grade, selection frame, caption, locks), the item slot and the pet card
// (stars, badge, element, picture, marks, grey and faded looks).
#include <climits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "Model/ZQItemInfo.h"
#include "UI/GreySprite.h"
#include "UI/ItemButton.h"
#include "UI/LabelEx.h"
#include "UI/PetButton.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"
#include "support/ui/NodeLook.h"

namespace ui_test {
namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

const Color3B kWhite(255, 255, 255);
const Color3B kGrey(127, 127, 127);
const Color3B kLocked(180, 182, 171);
// Indexed by grade, 0 to 4. A grade outside that range has no entry here, so each test has to say
// what the slot does then: white when it is created, the old colour when it is updated.
const Color3B kGrades[] = {{204, 219, 100}, {181, 181, 255}, {255, 153, 255}, {255, 179, 102}, {90, 170, 197}};

using SlotButtonsTest = CardTest;

/** The children of `node` that show the frame of that size. */
int childrenShowing(const engine::Node* node, const Size& frame) {
    // Matching goes by exact content size, so it relies on the test pictures having different
    // sizes. Labels and plain nodes fail the cast to Sprite and are skipped. Counting children
    // catches a second node stacked over the first, which a comparison of the getter's pointer
    // would miss.
    int n = 0;
    for (const engine::Node* child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        n += sprite != nullptr && sprite->getContentSize() == frame ? 1 : 0;
    }
    return n;
}

const Size kSelectedFrame(40, 40);

// --- skill and reward slots ----------------------------------------------------------------------

TEST_F(SlotButtonsTest, EachStateAndGradeGivesItsPictureLocksFrameAndTint) {
    // The loop crosses every state with every grade, so a rule that holds for one grade alone
    // would fail. State 7 has no picture, lock or frame and takes the plain grade colour. Grade 7
    // is the grade without a colour of its own.
    for (int state = 0; state <= 7; ++state) {
        for (const int grade : {0, 1, 2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message() << "state " << state << " grade " << grade);
            EquipButton* slot = EquipButton::createEquipButton("skill_1.png", state, grade);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->getContentSize(), Size(120, 120));
            EXPECT_EQ(slot->getLockState(), state);
            ASSERT_NE(slot->getContentPanel(), nullptr);
            // shown() gives the size after scaling, frameSize() that of the picture itself. The
            // frame of skill_1.png is 24 by 24 and is shown at 72 by 72 below, three times its
            // size.
            EXPECT_TRUE(sizeNear(shown(slot->getContentPanel()), Size(99, 99)));
            EXPECT_EQ(slot->getContentPanel()->getPosition(), Vec2(63, 63));

            // States 0, 1 and 7 have no picture, even though a picture name is passed to every
            // slot.
            const bool picture = state >= 2 && state <= 6;
            // This has to be an ASSERT, because the block below dereferences the picture whenever
            // the state calls for one.
            ASSERT_EQ(slot->getPicture() != nullptr, picture);
            if (picture) {
                EXPECT_EQ(slot->getPicture()->isGray(), state == 5);
                EXPECT_TRUE(sizeNear(shown(slot->getPicture()), Size(72, 72)));
                EXPECT_EQ(slot->getPicture()->getPosition(), Vec2(60, 60));
                EXPECT_EQ(slot->getPicture()->getLocalZOrder(), 5);
            }
            // Each of these parts belongs to a single state: the centre lock to 0, the small lock
            // to 5 and the selection frame to 6. Testing for absence in the other states matters
            // as much as presence in the right one.
            EXPECT_EQ(slot->getChildByTag(EquipButton::kCentreLockTag) != nullptr, state == 0);
            EXPECT_EQ(slot->getSmallLock() != nullptr, state == 5);
            EXPECT_EQ(slot->getSelectionFrame() != nullptr, state == 6);
            if (state == 6) {
                EXPECT_TRUE(slot->getSelectionFrame()->isVisible());
            }

            const Color3B gradeColour = grade <= 4 ? kGrades[grade] : kWhite;
            // The state outranks the grade. State 5 with grade 2 gives kLocked and not (255, 153,
            // 255), state 4 with grade 2 gives grey, state 3 with grade 2 gives the grade colour,
            // and state 3 with grade 7 falls through to white.
            const Color3B tint = state == 0 || state == 5 ? kLocked : state == 1 || state == 4 ? kGrey : gradeColour;
            EXPECT_EQ(slot->getSprite()->getColor(), tint);
        }
    }
}

TEST_F(SlotButtonsTest, TheLocksSitWhereTheyShould) {
    // State 5 is the one that brings the small lock, so no further call is needed before reading
    // it. Its order of 10 puts it above the picture, which has 5.
    EquipButton* locked = EquipButton::createEquipButton("skill_1.png", 5, 0);
    GreySprite* small = locked->getSmallLock();
    EXPECT_TRUE(small->isGray());
    EXPECT_EQ(small->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(small->getPosition(), Vec2(15, 15));
    EXPECT_TRUE(sizeNear(shown(small), Size(48, 48)));
    EXPECT_EQ(small->getLocalZOrder(), 10);

    EquipButton* closed = EquipButton::createEquipButton("skill_1.png", 2, 0);
    // The scale must be set before the lock is made, because the lock's position is worked out
    // from it at that moment: the middle of a 120 slot is 60, and 60 times 2 gives the 120
    // expected below.
    closed->setScale(2.f);
    closed->createAmongLock();
    auto* centre = dynamic_cast<GreySprite*>(closed->getChildByTag(EquipButton::kCentreLockTag));
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->isGray());
    EXPECT_EQ(centre->getPosition(), Vec2(120, 120)) << "the slot's own scale counts";
    closed->removeLock();
    EXPECT_EQ(closed->getChildByTag(EquipButton::kCentreLockTag), nullptr);

    EquipButton* open = EquipButton::createEquipButton("skill_1.png", 3, 0);
    // Removing a lock from a slot that has none must leave the other children alone, so the count
    // is compared before and after.
    const ssize_t before = open->getChildrenCount();
    open->removeLock();
    EXPECT_EQ(open->getChildrenCount(), before);
}

TEST_F(SlotButtonsTest, UpdatesGreyAfterTheGradeColourSelectAndKeepTheColourForAGradeWithout) {
    EquipButton* slot = EquipButton::createEquipButton("skill_1.png", 2, 3);
    // An update with an unknown grade keeps the colour of grade 3, whereas creating a slot with
    // the same grade 7 gives white. The next call tries the other side of the range with -1, and
    // shows that the state is taken over even when the grade is not.
    slot->updateButton(2, 7);
    EXPECT_EQ(slot->getSprite()->getColor(), kGrades[3]) << "no black slot";
    slot->updateButton(3, -1);
    EXPECT_EQ(slot->getSprite()->getColor(), kGrades[3]);
    EXPECT_EQ(slot->getLockState(), 3);

    // Grade 2 has a valid colour, yet state 1 must end up grey. If the grade colour were applied
    // after the grey, the slot would show (255, 153, 255) here.
    slot->updateButton(1, 2);
    EXPECT_EQ(slot->getSprite()->getColor(), kGrey);
    EXPECT_EQ(slot->getLockState(), 1);

    // This slot was created in state 2 and so had no frame: the update has to make it. The grade
    // colour must also replace the grey of the previous update.
    slot->updateButton(6, 0);
    EXPECT_EQ(slot->getSprite()->getColor(), kGrades[0]);
    ASSERT_NE(slot->getSelectionFrame(), nullptr);
    EXPECT_TRUE(slot->getSelectionFrame()->isVisible());
    EXPECT_EQ(slot->getSelectionFrame()->getAnchorPoint(), Vec2(0, 1));
    // With its anchor at the top left, the frame starts at 129 on a slot 120 high, so it stands 9
    // above the slot's upper edge.
    EXPECT_EQ(slot->getSelectionFrame()->getPosition(), Vec2(4.5f, 129));
}

TEST_F(SlotButtonsTest, TheSelectionFrameIsMadeOnceAndOnlyShownOrHiddenAfterwards) {
    EquipButton* slot = EquipButton::createEquipButton("skill_1.png", 6, 1);
    GreySprite* frame = slot->getSelectionFrame();
    ASSERT_NE(frame, nullptr);
    slot->underSperite(false);
    EXPECT_FALSE(frame->isVisible());
    slot->underSperite(true);
    slot->updateButton(6, 1);
    EXPECT_EQ(slot->getSelectionFrame(), frame);
    EXPECT_TRUE(frame->isVisible());
    // The pointer check above would still pass if another frame had been added behind the getter's
    // back, so the children are counted too.
    EXPECT_EQ(childrenShowing(slot, kSelectedFrame), 1);
}

TEST_F(SlotButtonsTest, APictureOnAnEmptySlotKeepsItsGreyAndMarksItOpen) {
    EquipButton* slot = EquipButton::createEquipButton("skill_1.png", 1, 2);
    ASSERT_EQ(slot->getPicture(), nullptr);
    // Adding a picture moves the state from 1 to 3 but does not tint the slot again. It stays
    // grey, although a slot created in state 3 with grade 2 would have the grade colour. Callers
    // that want the colour have to call updateButton.
    slot->createContent("skill_2.png");
    ASSERT_NE(slot->getPicture(), nullptr);
    EXPECT_EQ(frameSize(slot->getPicture()), Size(25, 25));
    EXPECT_FALSE(slot->getPicture()->isGray());
    EXPECT_EQ(slot->getLockState(), 3);
    EXPECT_EQ(slot->getSprite()->getColor(), kGrey);
    GreySprite* picture = slot->getPicture();
    // The two test pictures differ in size, 25 for skill_2.png and 24 for skill_1.png, which is
    // how the swap is seen while the node stays the same.
    slot->createContentsSprite("skill_1.png", true);
    EXPECT_EQ(slot->getPicture(), picture) << "a second picture replaces the frame";
    EXPECT_EQ(frameSize(picture), Size(24, 24));
}

TEST_F(SlotButtonsTest, TheCaptionIsOneLabelWithOrWithoutTheX) {
    EquipButton* slot = EquipButton::createEquipButton("skill_1.png", 2, 0);
    // The flag puts the X before the number. The caption is anchored at its bottom right corner, 6
    // from the slot's right edge at 120, so longer numbers grow to the left. Its order of 6 keeps
    // it just above the picture at 5.
    slot->setTextNum("5", true);
    LabelEx* caption = slot->getCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "X5");
    EXPECT_EQ(caption->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(caption->getPosition(), Vec2(114, 12));
    EXPECT_EQ(caption->getLocalZOrder(), 6);
    EXPECT_EQ(caption->getColor(), kWhite);
    slot->setTextNum("5", false);
    EXPECT_EQ(slot->getCaption(), caption);
    EXPECT_EQ(caption->getString(), "5");
}

// --- the item slot --------------------------------------------------------------------------------

TEST_F(SlotButtonsTest, AnItemSlotShowsThePanelAndTheIconOfItsRecord) {
    // The test owns this reference, count 1, and has to release it itself at the end.
    auto* item = new ZQItemInfo();
    item->setIcon("item_3005.png");
    {
        // The slot has no parent, so the pool is its only holder and destroys it at the end of
        // this block. The slot then gives up its item, and the count falls from 2 back to 1.
        // Without the inner pool the slot would still be alive at the check after the block.
        engine::AutoreleasePool pool;
        ItemButton* slot = ItemButton::create(item);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getItemInfo(), item);
        EXPECT_EQ(slot->getContentSize(), Size(156, 156));
        EXPECT_EQ(slot->getSprite()->getColor(), Color3B(90, 170, 197));
        EXPECT_EQ(frameSize(slot->getSprite()), Size(52, 52));
        auto* panel = dynamic_cast<engine::Sprite*>(slot->getChildByTag(ItemButton::kPanelTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(frameSize(panel), Size(43, 43));
        // The two axes are scaled separately: the 43 by 43 panel becomes 127.5 wide, a little
        // under three times, and 129 high, exactly three times.
        EXPECT_TRUE(sizeNear(shown(panel), Size(127.5f, 129)));
        EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(panel->getPosition(), Vec2(81, 17.25f));
        GreySprite* icon = slot->getIconSprite();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(frameSize(icon), Size(35, 35));
        EXPECT_TRUE(sizeNear(shown(icon), Size(99, 99)));
        EXPECT_EQ(icon->getPosition(), Vec2(81, 78));
        EXPECT_EQ(item->getReferenceCount(), 2u) << "held by the slot";
    }
    EXPECT_EQ(item->getReferenceCount(), 1u);
    item->release();

    // Two ways to have no icon: no record at all, and a record whose icon name has no picture.
    // Both must still give a usable slot with its panel.
    for (ZQItemInfo* bad : {static_cast<ZQItemInfo*>(nullptr), new ZQItemInfo()}) {
        if (bad != nullptr) bad->setIcon("no_such_icon.png");
        {
            engine::AutoreleasePool pool;
            ItemButton* slot = ItemButton::create(bad);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->getIconSprite(), nullptr);
            EXPECT_NE(slot->getChildByTag(ItemButton::kPanelTag), nullptr);
        }
        // The release comes after the pool has emptied, so the slot is already gone when the test
        // drops its own reference.
        if (bad != nullptr) bad->release();
    }
}

// --- the pet card ---------------------------------------------------------------------------------

TEST_F(SlotButtonsTest, StarsStartFurtherLeftTheMoreThereAre) {
    // The left edge of the first star, indexed by the number of stars drawn. Entry 0 is a filler,
    // since no star is drawn for it.
    const float starts[] = {0, 42, 40, 32, 25, 18, 12, 6};  // unscaled, for 0 to 7 stars
    // The loop runs to 8, one more than the card can draw. Seven stars appear then, but
    // getStarCount() still reports the 8 that was asked for.
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
        card->createStart(n);
        const int drawn = n > 7 ? 7 : n;
        ASSERT_EQ(static_cast<int>(card->getStars().size()), drawn);
        EXPECT_EQ(card->getStarCount(), n);
        for (int i = 0; i < drawn; ++i) {
            const GreySprite* star = card->getStars()[static_cast<size_t>(i)];
            EXPECT_EQ(star->getTag(), 100 + i);
            // Earlier stars lie over later ones. They have to overlap: the step is 13 times 1.5,
            // or 19.5, while each star is shown 30 wide. The orders run from 10 for the first star
            // down to 4 for the seventh.
            EXPECT_EQ(star->getLocalZOrder(), 10 - i);
            EXPECT_EQ(star->getAnchorPoint(), Vec2(0, 1));
            // For 3 stars the third one sits at (32 + 13 * 2) * 1.5 = 87. The scale is applied to
            // the start and the step together.
            EXPECT_FLOAT_EQ(star->getPositionX(), (starts[drawn] + 13.f * static_cast<float>(i)) * kWidgetScale);
            EXPECT_FLOAT_EQ(star->getPositionY(), 98 * kWidgetScale);
            EXPECT_TRUE(sizeNear(shown(star), Size(30, 30)));
            EXPECT_FALSE(star->isGray());
        }
    }
    TameButton* seven = TameButton::createTameButton("pet_10.png", 1, 0);
    seven->createStart(7);
    // The same formula written out for the last of seven: 6 + 13 * 6 = 84, before scaling.
    EXPECT_FLOAT_EQ(seven->getStars().back()->getPositionX(), 84 * kWidgetScale);

    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    card->createStart(5);
    // Going from five stars to three must take the two extra sprites off the card as well as out
    // of the list, so both are counted. The stars are found by their 10 by 10 frame.
    card->updateStart(3);
    EXPECT_EQ(card->getStars().size(), 3u);
    EXPECT_EQ(childrenShowing(card, Size(10, 10)), 3);
}

TEST_F(SlotButtonsTest, TheQualityBadgeHidesForNoQualityButTheQualityIsKept) {
    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    // Zero on a card without a badge must not create one just to hide it.
    card->setQualityNum(0);
    EXPECT_EQ(card->getQualityBadge(), nullptr);
    EXPECT_EQ(card->getQuality(), 0);

    card->setQualityNum(4);
    GreySprite* badge = card->getQualityBadge();
    engine::Label* label = card->getQualityLabel();
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(frameSize(badge), Size(18, 12)) << "the 3-4 picture";
    EXPECT_TRUE(sizeNear(shown(badge), Size(54, 36)));
    EXPECT_EQ(badge->getPosition(), Vec2(4.5f, 78));
    EXPECT_EQ(badge->getLocalZOrder(), 12);
    EXPECT_EQ(label->getString(), "4");
    // The badge is shown at 54 by 36, so half of that, 27 and 18, is added to its position to
    // reach the middle. The label's order is one above the badge's, which keeps the number
    // readable.
    EXPECT_EQ(label->getPosition(), Vec2(4.5f + 27, 78 + 18)) << "centred on the badge";
    EXPECT_EQ(label->getLocalZOrder(), 13);

    // Zero hides the badge and its number but leaves the stored quality at 4. Code that reads
    // getQuality() after this gets the last quality that was not zero, not what is on screen.
    card->setQualityNum(0);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(card->getQuality(), 4);

    // A later quality brings back the same two nodes with a new picture and number, so pointers to
    // them stay good.
    card->setQualityNum(1);
    EXPECT_EQ(card->getQualityBadge(), badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(frameSize(badge), Size(19, 12)) << "the 1-2 picture";
    EXPECT_EQ(label->getString(), "1");

    // A quality above the last picture behaves differently from zero: no badge is made, but the
    // number is stored.
    TameButton* unknown = TameButton::createTameButton("pet_10.png", 1, 0);
    unknown->setQualityNum(13);
    EXPECT_EQ(unknown->getQualityBadge(), nullptr) << "no picture for 13";
    EXPECT_EQ(unknown->getQuality(), 13);
}

TEST_F(SlotButtonsTest, QualityPicturesPairUpToTenAndStopAfterTwelve) {
    // Odd and even neighbours share a picture from 1 to 10, so 7 gives the 7-8 one. 11 and 12 have
    // one each, and everything tried outside 1 to 12 gives an empty name.
    const std::pair<int, const char*> cases[] = {
        {-1, ""},
        {0, ""},
        {1, "icon_quality_back_1-2.png"},
        {2, "icon_quality_back_1-2.png"},
        {3, "icon_quality_back_3-4.png"},
        {6, "icon_quality_back_5-6.png"},
        {7, "icon_quality_back_7-8.png"},
        {10, "icon_quality_back_9-10.png"},
        {11, "icon_quality_back_11.png"},
        {12, "icon_quality_back_12.png"},
        {13, ""},
    };
    for (const auto& [quality, frame] : cases) EXPECT_EQ(UiUtil::getQualityIcon(quality), frame) << quality;
}

TEST_F(SlotButtonsTest, TheElementIconFollowsTheElementTable) {
    struct Case {
        int element;
        Size frame;
        float x;  // unscaled
    };
    // Each element's frame has its own size, which identifies it. The last two rows are unknown
    // elements: a new card gives them the frame size and position of element 2 and shows the icon.
    const Case cases[] = {{0, Size(17, 17), 10}, {1, Size(18, 18), 8}, {2, Size(19, 19), 8},
                          {3, Size(21, 21), 9},  {9, Size(19, 19), 8}, {-1, Size(19, 19), 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        TameButton* card = TameButton::createTameButton("pet_10.png", c.element, 0);
        GreySprite* icon = card->getElementIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(frameSize(icon), c.frame);
        EXPECT_EQ(icon->getPosition(), Vec2(c.x * kWidgetScale, 18));
        EXPECT_EQ(icon->getAnchorPoint(), Vec2(0, 0));
        EXPECT_TRUE(sizeNear(shown(icon), Size(48, 48)));
        EXPECT_EQ(icon->getLocalZOrder(), 25);
        EXPECT_TRUE(icon->isVisible());
    }

    TameButton* card = TameButton::createTameButton("pet_10.png", 3, 0);
    GreySprite* icon = card->getElementIcon();
    // On an existing card an unknown element hides the icon, unlike at creation, where 9 gives a
    // visible one. A known element afterwards shows the same node again.
    card->updateUnder(9);
    EXPECT_FALSE(icon->isVisible());
    card->updateUnder(1);
    EXPECT_EQ(card->getElementIcon(), icon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(frameSize(icon), Size(18, 18)) << "water";
    // Element 1 has x 8, and 8 * 1.5 = 12. The scale has to be worked out anew with each picture:
    // the frame went from 21 to 18, yet the icon must still be shown at 48.
    EXPECT_EQ(icon->getPosition(), Vec2(12, 18));
    EXPECT_TRUE(sizeNear(shown(icon), Size(48, 48)));
}

TEST_F(SlotButtonsTest, AnEmptyPictureNameHidesThePictureAndANameShowsItAgain) {
    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    ASSERT_EQ(card->getContentSize(), Size(156, 156));
    GreySprite* picture = card->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(card->getChildByTag(TameButton::kPictureTag), picture);
    EXPECT_TRUE(sizeNear(shown(picture), Size(127.5f, 129)));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), Vec2(81, 17.25f));
    // 78 is half of the 156 card. The offsets bring the panel to (81.75, 81.75), slightly off the
    // card's middle.
    EXPECT_EQ(card->getContentPanel()->getPosition(), Vec2(78 + 4.5f - 0.75f, 78 + 3.75f));

    // An empty name hides the picture but keeps the node, so the next name can reuse it.
    card->createContent("");
    EXPECT_FALSE(picture->isVisible());
    card->createContent("pet_20.png");
    EXPECT_EQ(card->getPicture(), picture);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(frameSize(picture), Size(46, 44));

    // changePoint() centres the picture and its anchor. updateContent() must undo that, or the
    // next picture would stand at the wrong height.
    card->changePoint();
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getPosition(), Vec2(81, 81));
    card->updateContent("pet_10.png");
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), Vec2(81, 17.25f));
    EXPECT_TRUE(sizeNear(shown(picture), Size(127.5f, 129)));

    // A card made without a picture has no node to show again, so createContent() has to build one
    // here.
    TameButton* empty = TameButton::createTameButton("", 1, 0);
    EXPECT_EQ(empty->getPicture(), nullptr);
    empty->createContent("pet_10.png");
    ASSERT_NE(empty->getPicture(), nullptr);
    EXPECT_TRUE(empty->getPicture()->isVisible());
}

TEST_F(SlotButtonsTest, AVariantCardHasGreyStarsAndElementButAColouredPicture) {
    TameButton* card = TameButton::createTameButton("pet_10.png", 2, 3);
    // The stars are made after the card became a variant, so they must pick up the grey as they
    // are created.
    card->createStart(4);
    EXPECT_TRUE(card->getIsVariant());
    EXPECT_TRUE(card->getElementIcon()->isGray());
    for (const GreySprite* star : card->getStars()) EXPECT_TRUE(star->isGray());
    EXPECT_FALSE(card->getPicture()->isGray());
}

TEST_F(SlotButtonsTest, FadingAndGreyingChangeTheirPartsAndUnfadingRestoresEveryPart) {
    // Every optional part is made first, because the lists below hold raw pointers and a missing
    // part would be null. The stars are not rebuilt later in the test, so their pointers stay
    // valid.
    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    card->createStart(3);
    card->createLoveSprite(true);
    card->setQualityNum(4);
    card->createNum(12);
    // The split follows what setgeayButton() touches: it greys the second list and leaves the
    // first alone, while setTranslucent() greys both.
    std::vector<GreySprite*> marks = {card->getLoveMark(), card->getQualityBadge()};
    std::vector<GreySprite*> greyed = {card->getPicture(), card->getElementIcon()};
    greyed.insert(greyed.end(), card->getStars().begin(), card->getStars().end());

    card->setgeayButton(true);
    EXPECT_TRUE(card->getIsGrey());
    EXPECT_EQ(card->getSprite()->getColor(), kGrey);
    EXPECT_EQ(card->getNumberLabel()->getColor(), kWhite);
    for (const GreySprite* part : greyed) EXPECT_TRUE(part->isGray());
    for (const GreySprite* part : marks) EXPECT_FALSE(part->isGray()) << "the marks are left alone";

    card->setgeayButton(false);
    EXPECT_EQ(card->getSprite()->getColor(), Color3B(90, 170, 197));
    for (const GreySprite* part : greyed) EXPECT_FALSE(part->isGray());

    card->setTranslucent(true);
    EXPECT_TRUE(card->getIsTranslucent());
    EXPECT_EQ(card->getSprite()->getColor(), Color3B(183, 184, 174));
    EXPECT_EQ(card->getNumberLabel()->getColor(), Color3B(247, 248, 243));
    for (const GreySprite* part : greyed) EXPECT_TRUE(part->isGray());
    for (const GreySprite* part : marks) EXPECT_TRUE(part->isGray());

    // Grey is laid over the fade and all opacities are lowered, so that unfading has something to
    // restore on every part. One call must clear both looks, bring back the colours and set the
    // opacity to 255.
    card->setgeayButton(true);
    card->getNumberLabel()->setOpacity(90);
    for (GreySprite* part : greyed) part->setOpacity(90);
    for (GreySprite* part : marks) part->setOpacity(90);
    card->setTranslucent(false);
    EXPECT_FALSE(card->getIsTranslucent());
    EXPECT_EQ(card->getSprite()->getColor(), Color3B(90, 170, 197));
    EXPECT_EQ(card->getNumberLabel()->getColor(), Color3B(242, 146, 41));
    EXPECT_EQ(card->getNumberLabel()->getOpacity(), 255);
    // The lists are taken by pointer, which lets one loop check both without copying them.
    for (const std::vector<GreySprite*>* parts : {&greyed, &marks}) {
        for (const GreySprite* part : *parts) {
            EXPECT_FALSE(part->isGray());
            EXPECT_EQ(part->getOpacity(), 255);
        }
    }
}

/** The card's own state beside its look. */
std::string state(const TameButton* card) {
    // Each value is written after its label, so a failed comparison of two cards shows which one
    // differs.
    std::ostringstream out;
    const engine::Color3B init = card->getInitColor();
    // getIsGrey() and getIsGray() are separate values and both are listed. The colour channels are
    // turned into int so that they print as numbers.
    out << "type " << card->getButtonType() << " index " << card->getButtonIndex() << " faded " << card->getIsTranslucent()
        << " grey " << card->getIsGrey() << " greyButton " << card->getIsGray() << " variant " << card->getIsVariant()
        << " quality " << card->getQuality() << " stars " << card->getStarCount() << " enabled " << card->isEnabled()
        << " interval " << card->getIntervalTime() << " sound " << card->getIsPlayerSound() << " double "
        << card->getIsScaleTouchTwo() << " ignoreMoved " << card->isIgnoreMoved << " outside " << card->isTouchEndedOutside
        << " init " << int{init.r} << "," << int{init.g} << "," << int{init.b} << " base " << card->getBaseScale();
    return out.str();
}

TEST_F(SlotButtonsTest, AReusedCardShowsAndAnswersAsANewCardOfItsNewPet) {
    // What a pet list puts on a card, and what else may have happened to the card before.
    struct Fill {
        std::string picture;
        int element;
        int variant;
        // Also used as the button's index, so the index differs between the two cards of most
        // rows.
        int level;
        int quality;
        int stars;
        bool faded;
        bool selected;
    };
    // Every row turns a card filled with the first set into one for the second, and compares it
    // with a new card of the second. The rows therefore pair things the old card had with things
    // the new one lacks, or the reverse.
    const struct {
        const char* what;
        Fill before;
        Fill after;
    } cases[] = {
        {"another picture and element, the quality number gone", {"pet_10.png", 1, 0, 12, 4, 3, true, true},
         {"pet_20.png", 2, 0, 3, 0, 2, false, false}},
        {"an unknown element, a missing picture", {"pet_20.png", 2, 0, 5, 1, 1, false, false},
         {"pet_99.png", 9, 0, 7, 3, 4, true, false}},
        {"the picture back, a known element", {"pet_99.png", 7, 0, 1, 0, 0, false, false},
         {"pet_10.png", 0, 0, 2, 1, 1, false, true}},
        {"a quality without its badge picture", {"pet_10.png", 3, 0, 9, 4, 2, false, false},
         {"pet_10.png", 1, 0, 9, 5, 2, false, false}},
        {"an empty picture name, a variant", {"pet_10.png", 1, 0, 4, 2, 8, false, false}, {"", 3, 2, 0, 2, 2, false, false}},
    };
    std::string heard;
    const auto fill = [&heard](TameButton* card, const Fill& f, const std::string& name) {
        card->createNum(f.level);
        card->setQualityNum(f.quality);
        card->updateStart(f.stars);
        card->setButtonIndex(f.level);
        card->setSwallowTouchbutton(false);
        // The name is copied into the listener, because the listener lives longer than this call.
        // The string it writes to is held by reference and declared before the cards are made.
        card->addTouchEndedListener([&heard, name](engine::Ref*, TouchType type) {
            if (type == TouchReleased) heard += name + ";";
        });
        if (f.faded) card->setTranslucent(true);  // so a fade left from before would show
        card->selectedSperite(f.selected);
        card->setColor(f.selected ? Color3B(242, 146, 41) : Color3B(90, 170, 197));
    };
    const auto holder = [](float x) {
        // The holders stand 400 apart and a card is 156 wide, so a tap on the reused card cannot
        // land on the new one beside it.
        engine::Node* at = engine::Node::create();
        at->setPosition(x, 300);
        engine::Director::getInstance()->getRunningScene()->addChild(at);
        return at;
    };
    engine::test::Touches touches;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* left = holder(200);
        engine::Node* right = holder(600);
        TameButton* card = TameButton::createTameButton(c.before.picture, c.before.element, c.before.variant);
        ASSERT_NE(card, nullptr);
        fill(card, c.before, "old");
        // From here on the old card gets things that fill() does not set: marks, grey, type,
        // interval, a second listener, a foreign child and a faint number. Anything that reuseAs()
        // leaves behind shows up in the comparison.
        card->createLoveSprite(true);
        card->attackUp();
        card->setgeayButton(true);
        card->setButtonType(1);
        card->setIntervalTime(5000);
        card->addTouchListener([&heard](engine::Ref*, TouchType) { heard += "old click;"; });
        card->addChild(engine::Sprite::createWithSpriteFrameName("icon_info.png"), 3);
        card->getNumberLabel()->setOpacity(40);
        left->addChild(card);
        frames().step();
        frames().clock().advance(1);
        touches.tap(engine::test::Touches::centreOf(card));
        frames().step();
        // Proves that both old listeners worked, so their silence after the reuse means they were
        // removed.
        EXPECT_EQ(heard, "old click;old;");
        heard.clear();
        card->runAction(engine::ScaleTo::create(100.f, 3.f));
        card->getElementIcon()->runAction(engine::ScaleTo::create(100.f, 3.f));
        // Leaving the parent would otherwise drop the card's last holder. The matching release
        // comes once the card is back under a parent.
        card->retain();
        card->removeFromParentAndCleanup(false);  // its actions still run: the reuse must stop them

        ASSERT_TRUE(card->reuseAs(c.after.picture, c.after.element, c.after.variant));
        fill(card, c.after, "new");
        left->addChild(card);
        card->release();
        TameButton* fresh = TameButton::createTameButton(c.after.picture, c.after.element, c.after.variant);
        ASSERT_NE(fresh, nullptr);
        fill(fresh, c.after, "fresh");
        right->addChild(fresh);
        frames().step();
        // The first comparison covers what is drawn, the second the values the card keeps for
        // itself. A wrong listener or interval appears in the tap that follows.
        EXPECT_EQ(look(card), look(fresh));
        EXPECT_EQ(state(card), state(fresh));

        // At once, within the old pet's debounce: the tap is the new pet's.
        touches.tap(engine::test::Touches::centreOf(card));
        frames().step();
        EXPECT_EQ(heard, "new;");
        heard.clear();
        // Takes both cards out of the scene, so the taps of the next row reach that row's card
        // alone.
        left->removeFromParent();
        right->removeFromParent();
    }

    // A fusion card lacks parts of the full card, so the reuse is refused. The look is compared to
    // make sure that a refusal changes nothing.
    TameButton* plain = TameButton::createFousion(Size(90, 90), "pet_10.png", Color3B(1, 2, 3));
    const std::string before = look(plain);
    EXPECT_FALSE(plain->reuseAs("pet_20.png", 1, 0)) << "not a full card";
    EXPECT_EQ(look(plain), before);
}

TEST_F(SlotButtonsTest, TheNumberShowsOnlyPositiveValues) {
    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    engine::Label* number = card->getNumberLabel();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "");
    EXPECT_EQ(number->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(number->getPosition(), Vec2(138, 54));
    // The highest possible order keeps the number above every other child, including the element
    // icon at 25.
    EXPECT_EQ(number->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(number->getColor(), Color3B(242, 146, 41));
    // The order of the values matters: -3 follows 7, so it must clear a text that is already
    // there. 0 and -3 both give an empty text on the same label.
    for (const auto& [n, text] : {std::pair{0, ""}, {7, "7"}, {-3, ""}, {120, "120"}}) {
        card->createNum(n);
        EXPECT_EQ(number->getString(), text) << n;
    }
    EXPECT_EQ(card->getNumberLabel(), number);
}

TEST_F(SlotButtonsTest, MarksAreMadeOnceAndMovedOrHidden) {
    TameButton* card = TameButton::createTameButton("pet_10.png", 1, 0);
    EXPECT_FALSE(card->isupordown());
    card->attackUp();
    GreySprite* arrow = card->getArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(frameSize(arrow), Size(12, 14));
    EXPECT_EQ(arrow->getPosition(), Vec2(144, 147));
    EXPECT_TRUE(sizeNear(shown(arrow), Size(36, 42)));
    EXPECT_TRUE(card->isupordown());
    // The arrow changes its picture and moves 6 down, from 147 to 141, without a new node. After
    // deleteUpOrDowm() a further attackUp() must make the card report an arrow again.
    card->attackDown();
    EXPECT_EQ(card->getArrow(), arrow);
    EXPECT_EQ(frameSize(arrow), Size(13, 14));
    EXPECT_EQ(arrow->getPosition(), Vec2(144, 141));
    card->deleteUpOrDowm();
    EXPECT_FALSE(card->isupordown());
    card->attackUp();
    EXPECT_TRUE(card->isupordown());

    // Even with false the mark is created, just hidden, so the getter gives a node that can be
    // shown later.
    card->createLoveSprite(false);
    GreySprite* love = card->getLoveMark();
    ASSERT_NE(love, nullptr);
    EXPECT_FALSE(love->isVisible());
    EXPECT_EQ(love->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(love->getPosition(), Vec2(141, 18));
    card->createLoveSprite(true);
    EXPECT_EQ(card->getLoveMark(), love);
    EXPECT_TRUE(love->isVisible());

    // A full card has its selection frame from the start, hidden. Selecting it merely makes the
    // frame visible.
    GreySprite* frame = card->getSelectionFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->getPosition(), Vec2(4.5f, 165));
    card->selectedSperite(true);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(SlotButtonsTest, AFusionCardHasNoSelectionFrameElementOrNumberUntilAsked) {
    TameButton* card = TameButton::createFousion(Size(90, 90), "pet_10.png", Color3B(1, 2, 3));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getContentSize(), Size(90, 90));
    ASSERT_NE(card->getPicture(), nullptr);
    EXPECT_EQ(card->getSelectionFrame(), nullptr);
    EXPECT_EQ(card->getElementIcon(), nullptr);
    EXPECT_EQ(card->getNumberLabel(), nullptr);
    // Selecting a card without a frame must do nothing. The count would reveal a frame that was
    // added but not reported by the getter.
    const ssize_t before = card->getChildrenCount();
    card->selectedSperite(true);
    EXPECT_EQ(card->getChildrenCount(), before);
    EXPECT_EQ(card->getSelectionFrame(), nullptr);

    // The element icon and the number are built by the first call that needs them, where a full
    // card would already have both.
    card->updateUnder(2);
    ASSERT_NE(card->getElementIcon(), nullptr);
    EXPECT_EQ(frameSize(card->getElementIcon()), Size(19, 19));
    card->createNum(3);
    ASSERT_NE(card->getNumberLabel(), nullptr);
    EXPECT_EQ(card->getNumberLabel()->getString(), "3");

    TameButton* bare = TameButton::createFousion(Size(90, 90), "x", Color3B(1, 2, 3));
    EXPECT_EQ(bare->getPicture(), nullptr) << "a one-character name means no picture";
}

}  // namespace
}  // namespace ui_test
