// Tests of the story dialogue box and the tutorial speech box: lines by taps, the end, speakers, name tags, random
// groups, sheets, bad rows, stars and names.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StoryKitFixture.h"
#include "UI/DialogBox.h"
#include "UI/SayDialog.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace ui_test {
namespace {

/** Three lines: a person, the player's own character on the right, the first pet. */
const std::vector<StorySay> kThreeLines{line(0, 5022, 0, "smile", "SAY_1"), line(1, 1, 0, "smile", "SAY_2"),
                                        line(0, 0, 1, "", "SAY_3")};

// Each test gets the same small set of stories and a list of recorded closes. A dialog is opened
// with open(), moved on with tap() and read through textOf() and nameOf().
class SayDialogTest : public StoryKitTest {
  protected:
    void SetUp() override {
        StoryKitTest::SetUp();
        // A story is given as id, type, lines, start groups and win groups. Id 101 appears twice
        // to show which one is used. The two win groups of 104 differ in length, so a mixed-up
        // group would be noticed. Every row of 105 refers to something that does not exist.
        setStories(
            {{101, 0, kThreeLines, {}, {}},
             {102, 0, {line(0, 5022, 0, "smile", "SAY_NAME")}, {}, {}},
             {103, 1, {line(0, 5022, 0, "smile", "SAY_PLAIN")}, {StorySayStart{line(0, 5022, 0, "", "SAY_1")}}, {}},
             {104,
              2,
              {line(0, 5022, 0, "smile", "SAY_PLAIN")},
              {},
              {StorySayWin{line(0, 5022, 0, "", "SAY_WIN_A")},
               StorySayWin{line(0, 5022, 0, "", "SAY_WIN_B"), line(0, 5022, 0, "", "SAY_WIN_B")}}},
             {105,
              0,
              {line(0, 9999, 0, "smile", "SAY_1"), line(0, 0, 9999, "", "SAY_2"), line(1, 5050, 0, "smile", "SAY_3"),
               line(0, 0, 2001, "", "MISSING_KEY")},
              {},
              {}},
             {101, 0, {line(0, 5022, 0, "", "SAY_PLAIN")}, {}, {}}});
    }

    /** A dialog added to the scene with its close callback recorded. */
    SayDialog* open(int sayId, bool removeOnClose = true) {
        SayDialog* dialog = SayDialog::create(sayId, removeOnClose, true);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and null is handed back for the caller to stop on.
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return nullptr;
        // The callback has to be set before the dialog joins the scene: a dialog without lines
        // ends while it is being added, and its close would otherwise go unrecorded.
        dialog->setCloseCallback([this](engine::Node* node, int id) { closes.emplace_back(node, id); });
        scene()->addChild(dialog);
        return dialog;
    }

    // A point outside the speech box, so it moves the dialog on in the outside-only mode too.
    void tap() { touches.tap(engine::Vec2(500, 600)); }

    // A missing label gives a text of its own, so it cannot be taken for a label with an empty
    // text.
    static std::string textOf(SayDialog* dialog) {
        return dialog->getTextLabel() != nullptr ? dialog->getTextLabel()->getString() : std::string("<no label>");
    }
    // Gives the text of the first label in the name tag. A missing tag and a tag without a label
    // both give an empty string.
    static std::string nameOf(SayDialog* dialog) {
        if (dialog->getNameTag() == nullptr) return {};
        for (engine::Node* child : dialog->getNameTag()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return {};
    }

    std::vector<std::pair<engine::Node*, int>> closes;
};

TEST_F(SayDialogTest, ASayIdWithoutAStoryEndsAsSoonAsItEnters) {
    SayDialog* dialog = open(999);
    ASSERT_NE(dialog, nullptr);
    // No frame has run yet: the close happened inside open(). The dialog is also read before the
    // next step, since it has already left the scene.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], std::make_pair(static_cast<engine::Node*>(dialog), 999));
    EXPECT_EQ(dialog->getParent(), nullptr);
    frames().step();
    EXPECT_EQ(scene()->getChildrenCount(), 0);
}

TEST_F(SayDialogTest, ThreeLinesNeedThreeTapsAfterTheFirstIsShown) {
    SayDialog* dialog = open(101);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLines().size(), 3u) << "the first story of the id wins";
    EXPECT_EQ(textOf(dialog), "Line one");
    EXPECT_EQ(nameOf(dialog), "Anna");
    ASSERT_NE(dialog->getFace(), nullptr);
    // The face carries its animation manager as its user object, and the running sequence there
    // tells which expression is shown.
    auto* timeline = dynamic_cast<engine::AnimationManager*>(dialog->getFace()->getUserObject());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "smile");
    // Left side: a face wider than 320 is pushed left by the excess; the text beside the face.
    EXPECT_EQ(dialog->getFace()->getPosition(), engine::Vec2(320 * kScale - 400 * kScale, 0));
    EXPECT_FLOAT_EQ(dialog->getTextLabel()->getPositionX(), 340 * kScale);

    tap();
    EXPECT_EQ(textOf(dialog), "Line two");
    EXPECT_EQ(nameOf(dialog), "Mia") << "the player's own character speaks with the player's name";
    // A negative x scale flips the face. It is placed at the full width of the box, so the flipped
    // picture reaches back into it.
    EXPECT_LT(dialog->getFace()->getScaleX(), 0.f) << "the right side is mirrored";
    EXPECT_FLOAT_EQ(dialog->getFace()->getPositionX(), dialog->getSpeechBox()->getContentSize().width);
    EXPECT_FLOAT_EQ(dialog->getTextLabel()->getPositionX(), 160 * kScale);
    tap();
    EXPECT_EQ(textOf(dialog), "Line three");
    EXPECT_EQ(nameOf(dialog), "Sparky") << "the first pet";
    ASSERT_NE(dialog->getFace(), nullptr);
    // The face is a new node for this speaker, so the manager has to be fetched again. This line
    // names no expression, and the pet runs "chat".
    timeline = dynamic_cast<engine::AnimationManager*>(dialog->getFace()->getUserObject());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "chat");
    EXPECT_LT(dialog->getFace()->getScaleX(), 0.f) << "a pet is mirrored on the left too";
    EXPECT_TRUE(closes.empty());

    // The third tap has no line left to show, so it closes the dialog.
    tap();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, 101);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(SayDialogTest, WithoutRemoveOnCloseItStaysAndOnlyTheCallbackRuns) {
    SayDialog* dialog = open(102, false);
    ASSERT_NE(dialog, nullptr);
    tap();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(dialog->getParent(), scene());
    // The finished dialog is still in the scene, so this tap can reach it. It must not report the
    // close a second time.
    tap();
    EXPECT_EQ(closes.size(), 1u) << "the close callback runs once";
    dialog->removeFromParent();
}

TEST_F(SayDialogTest, OwnCharacterHasNoNameTagDuringTheTutorial) {
    // State 9 is the tutorial case, in which the name is left out. State 0 is the ordinary one.
    for (const auto& [state, name] : {std::pair<int, const char*>{0, "Mia"}, {9, ""}}) {
        myAccount->setState(state);
        SayDialog* dialog = open(101);
        ASSERT_NE(dialog, nullptr);
        tap();  // the second line is the player's own character
        EXPECT_EQ(nameOf(dialog), name) << "state " << state;
        EXPECT_EQ(dialog->getNameTag() == nullptr, state == 9);
        EXPECT_NE(dialog->getFace(), nullptr) << "the face shows all the same";
        if (state == 9) {
            // Without a name tag the text starts at 80 instead of the 160 used on the right side
            // beside a tag.
            EXPECT_FLOAT_EQ(dialog->getTextLabel()->getPositionX(), 80 * kScale);
        }
        dialog->removeFromParent();
    }
}

TEST_F(SayDialogTest, UsernamePlaceholderShowsThePlayersName) {
    SayDialog* dialog = open(102);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog), "Hello Mia!");

    // The owner's text callback sees the text with the name already in, and the line's index.
    SayDialog* adventure = SayDialog::create(102);
    ASSERT_NE(adventure, nullptr);
    // Set before the dialog joins the scene, because the first line is shown on entering. The
    // index counts from 0.
    adventure->setTextCallback([](int sayId, int index, const std::string& text) {
        return text + " #" + std::to_string(sayId) + "/" + std::to_string(index);
    });
    scene()->addChild(adventure);
    EXPECT_EQ(textOf(adventure), "Hello Mia! #102/0");
}

TEST_F(SayDialogTest, FightGroupsReplaceTheLinesOnlyWhenTheStoryHasThem) {
    SayDialog* noWins = SayDialog::create(103);
    ASSERT_NE(noWins, nullptr);
    // Story 103 has no win groups, so asking for one keeps its ordinary lines. It has a single
    // start group, which makes the later result certain although groups are drawn at random.
    noWins->setNpcFightSay(SAYTYPE_WIN);
    ASSERT_EQ(noWins->getLines().size(), 1u);
    EXPECT_EQ(noWins->getLines()[0].say, "SAY_PLAIN");
    noWins->setNpcFightSay(SAYTYPE_NONE);
    EXPECT_EQ(noWins->getLines()[0].say, "SAY_PLAIN");
    noWins->setNpcFightSay(SAYTYPE_START);
    ASSERT_EQ(noWins->getLines().size(), 1u);
    EXPECT_EQ(noWins->getLines()[0].say, "SAY_1");

    bool seen[2] = {false, false};
    // The group is drawn at random, so the test repeats until both have been seen. If both are
    // equally likely, 40 draws miss one of them about once in 2 to the power of 39 runs.
    for (int i = 0; i < 40 && !(seen[0] && seen[1]); ++i) {
        SayDialog* wins = SayDialog::create(104);
        ASSERT_NE(wins, nullptr);
        wins->setNpcFightSay(SAYTYPE_WIN);
        ASSERT_FALSE(wins->getLines().empty());
        const bool b = wins->getLines()[0].say == "SAY_WIN_B";
        EXPECT_EQ(wins->getLines().size(), b ? 2u : 1u);
        seen[b ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "either group may be drawn";
}

TEST_F(SayDialogTest, SheetsOfTheFacesAreUnloadedWhenItIsDestroyed) {
    SayDialog* dialog = open(101);
    ASSERT_NE(dialog, nullptr);
    frames().step();
    tap();  // a second face, of its own sheet
    frames().step();
    // The third line is not reached, so the two sheets belong to the first two speakers. Both stay
    // loaded until the dialog is gone, even though the first face is no longer shown.
    EXPECT_EQ(dialog->getLoadedSheets(),
              (std::set<std::string>{"res/all/people_main1_face.plist", "res/all/people_npc_anna_face.plist"}));
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(cache->getSpriteFrameByName("anna_face.png"), nullptr);
    dialog->removeFromParent();
    // The step lets the removed dialog be destroyed, which is when its sheets are unloaded.
    // Looking up one frame of each sheet shows whether it is still in the cache.
    frames().step();
    EXPECT_EQ(cache->getSpriteFrameByName("anna_face.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("main1_face.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("icon_star.png"), nullptr) << "other sheets stay";
}

TEST_F(SayDialogTest, MissingPeoplePetsAndFacesLeaveThosePartsOut) {
    SayDialog* dialog = open(105);
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Line one", ""},         // no such person
        {"Line two", ""},         // no such species
        {"Line three", "Anna"},   // a person whose face file is missing
        {"MISSING_KEY", "Bolt"},  // a species whose face file is missing; a key without a text shows as it is
    };
    // A missing part must not hold up the dialog: each bad line still takes one tap, and the
    // fourth tap closes it.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(textOf(dialog), expected[i].first) << i;
        EXPECT_EQ(nameOf(dialog), expected[i].second) << i;
        EXPECT_EQ(dialog->getFace(), nullptr) << i;
        tap();
    }
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(SayDialogTest, TapsAdvanceOnlyWhereTheDialogTakesThem) {
    SayDialog* dialog = open(101);
    ASSERT_NE(dialog, nullptr);
    const engine::Vec2 inBox = engine::test::Touches::centreOf(dialog->getSpeechBox());

    dialog->setVisible(false);
    tap();
    // The line index is already 1 while the first line is shown, so it tells how many lines have
    // been shown, unlike the index given to the text callback.
    EXPECT_EQ(dialog->getLineIndex(), 1) << "a hidden dialog claims nothing";
    dialog->setVisible(true);

    dialog->setOutsideOnly(true);
    touches.tap(inBox);
    EXPECT_EQ(dialog->getLineIndex(), 1) << "outside-only: a tap on the speech box does not advance";
    // The touch starts outside and ends on the box. Both ends have to be outside for the tap to
    // count.
    const int id = touches.down(engine::Vec2(500, 600));
    touches.up(id, inBox);
    EXPECT_EQ(dialog->getLineIndex(), 1) << "nor one that ends on it";
    tap();
    EXPECT_EQ(dialog->getLineIndex(), 2);

    dialog->setOutsideOnly(false);
    touches.tap(inBox);
    EXPECT_EQ(dialog->getLineIndex(), 3);
}

TEST_F(SayDialogTest, AStoryLoadedFromTheTableShowsOneLinePerTap) {
    // The last line has nothing but its text, so the loader must cope with the other fields
    // missing.
    fixtures().json("res/sc/story.sc", R"({"s_story":{"story":[
        {"stid":301,"type":0,"say":[{"way":0,"ppid":5022,"piid":0,"face":"smile","say":"SAY_1"},
                                    {"way":1,"ppid":5022,"piid":0,"face":"","say":"SAY_2"},{"say":"SAY_PLAIN"}]}]}})");
    // The order matters: the file is written first, then the old tables are dropped so that they
    // are read again from it, and then the account gets a manager that takes the place of the
    // stories from SetUp.
    ScDataManager::destroy();
    ScDataManager::getInstance()->loadLoadingSC();
    myAccount->setPStoryManager(new StoryManager());
    SayDialog* dialog = open(301);
    ASSERT_NE(dialog, nullptr);
    for (const char* text : {"Line one", "Line two", "Plain"}) {
        EXPECT_EQ(textOf(dialog), text);
        EXPECT_TRUE(closes.empty());
        tap();
    }
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, 301);
}

TEST_F(SayDialogTest, WithoutAnAccountThereAreNoLines) {
    // The account is removed before the dialog is made. With nothing to look stories up in, the
    // dialog ends on entering, just like one with an unknown id.
    AccountManager::clearAccountManager();
    SayDialog* dialog = open(101);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(closes.size(), 1u);
}

// ---- tutorial speech box --------------------------------------------------------------

using DialogBoxTest = StoryKitTest;

// Stars are recognised by their frame object: the cache hands out the same one for the same name,
// so comparing pointers is enough. Other sprites in the box are not counted.
int starsIn(const DialogBox* box) {
    engine::SpriteFrame* star = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_star.png");
    int n = 0;
    for (engine::Node* child : box->getSpeechBox()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getSpriteFrame() == star) ++n;
    }
    return n;
}

TEST_F(DialogBoxTest, StarsAreLaidFromTheRightEnd) {
    // Zero checks that no star is added, three that the number is kept. The placeholder for the
    // player's name is filled in here as well, as in the story dialog.
    for (int stars : {0, 3}) {
        DialogBox* box = DialogBox::createLogBox(0, "unused.png", stars, "Hi <$username>");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(starsIn(box), stars);
        EXPECT_EQ(box->getTextLabel()->getString(), "Hi Mia");
    }
}

TEST_F(DialogBoxTest, ASecondNameChangesTheSameLabelAndKeepsTheFirstTagSize) {
    DialogBox* box = DialogBox::createLogBox(0, "", 0, "text");
    ASSERT_NE(box, nullptr);
    box->createTiled("Anna");
    engine::Node* tag = box->getNameTag();
    engine::Label* name = box->getNameLabel();
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(name, nullptr);
    // Copied before the second call, so that the comparison below is with the size the first name
    // gave.
    const engine::Size firstSize = tag->getContentSize();
    EXPECT_EQ(firstSize, engine::Size(196 * kScale, 50 * kScale));
    EXPECT_FLOAT_EQ(box->getTextLabel()->getPositionX(), 340 * kScale);

    // The tag is not measured again for a later name, even one too long for it. Only the label's
    // text changes.
    box->createTiled("A name far too long to fit into the first tag at all");
    EXPECT_EQ(box->getNameTag(), tag);
    EXPECT_EQ(box->getNameLabel(), name);
    EXPECT_EQ(name->getString(), "A name far too long to fit into the first tag at all");
    EXPECT_EQ(tag->getContentSize(), firstSize);
}

TEST_F(DialogBoxTest, AnEmptyNameLeavesTheOldNameOnScreen) {
    DialogBox* box = DialogBox::createLogBox(0, "", 0, "text");
    ASSERT_NE(box, nullptr);
    box->createTiled("Anna");
    // An empty name is ignored and does not clear the tag: the old name, its label and the tag all
    // stay where they were.
    box->createTiled("");
    ASSERT_NE(box->getNameLabel(), nullptr);
    EXPECT_EQ(box->getNameLabel()->getString(), "Anna");
    EXPECT_TRUE(box->getNameLabel()->isVisible());
    EXPECT_EQ(box->getNameTag()->getParent(), box->getSpeechBox());
}

}  // namespace
}  // namespace ui_test
