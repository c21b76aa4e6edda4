// The pet result card: the kinds of card, the evolution effect, the level row, the pet's height and closing by a tap.
#include <gtest/gtest.h>

#include "Foundation/ScaleFactor.h"
#include "Scene/FightScene/BattleEndAction.h"
#include "UI/LabelEx.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "support/battle/BattleFixture.h"
#include "support/harness/Touches.h"

namespace battle_test {
namespace {

// Each test hangs its cards under one holder node, so a card's parent, or the holder's child
// count, tells whether the card has closed. SetUp writes pet files for breeds 11, 21 and 41. Breed
// 31 must stay without one, because the last test needs a pet whose file can't be read.
class BattleEndActionTest : public BattleTest {
protected:
    // The base SetUp runs first because everything after it uses what the base provides. The sheet
    // has to be written before it is loaded, and it must be in the frame cache because a test
    // looks up the none icon there by name.
    void SetUp() override {
        BattleTest::SetUp();
        fixtures().sheet("res/ui/result-card.plist",
                         {{"icon_element_water.png", 16, 16}, {"icon_element_none.png", 16, 16},
                          {"icon_star.png", 16, 16}, {"icon_arrow_level_up.png", 40, 20}},
                         engine::Size(128, 64));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ui/result-card.plist");
        // Only the touch height differs between these breeds: at 100 the pet is lifted on its
        // card, at 150 it is not.
        cardPetFile(11, 100);
        cardPetFile(21, 150);
        cardPetFile(41, 150);
        // The back scene has no sequence, so the front one alone keeps time: it starts by itself,
        // fires flash at 0.1 and show at 0.4, and ends at 1.0. The frame steps of the evolution
        // test depend on these times, so change them together.
        fixtures().scene("pet_evovle_effect_back.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node" } })");
        fixtures().scene("pet_evovle_effect_front.ccbi", R"({ "sceneFile": 1, "root": { "class": "Node" },
          "sequences": [ { "name": "evolve", "duration": 1.0,
            "events": [ { "time": 0.1, "name": "flash" }, { "time": 0.4, "name": "show" } ] } ],
          "autoPlay": "evolve" })");
        fixtures().png(BattleEndAction::kRibbonTexture, 8, 8);
        engine::ValueMap ribbon;
        ribbon["duration"] = engine::Value(0.5);
        ribbon["particleLifespan"] = engine::Value(0.5);
        fixtures().plist(BattleEndAction::kRibbonFile, ribbon);
        holder = engine::Node::create();
        scene()->addChild(holder);
    }

    // Writes a card file whose root is a petNode with two bound members, shadow and toucharea. The
    // id and height are spliced between raw string pieces: cardPetFile(11, 100) gives
    // petbreed_11.ccbi a touch area from x -40 to 40, 100 high. The idle_rb sequence names itself
    // as next and so keeps looping.
    void cardPetFile(int pbid, int touchHeight) {
        const std::string id = std::to_string(pbid);
        const std::string sheet = "res/pets/petbreed_" + id + "/petbreed_" + id + ".plist";
        fixtures().scene("res/pets/petbreed_" + id + "/petbreed_" + id + ".ccbi", R"({ "sceneFile": 1,
          "root": { "class": "petNode", "children": [
            { "class": "Sprite", "scale": 1.0,
              "frame": { "sheet": ")" + sheet + R"(", "name": "pet)" + id + R"(_shadow.png" },
              "member": { "name": "shadow", "assign": "root" } },
            { "class": "Layer", "position": [-40, 0], "size": [80, )" + std::to_string(touchHeight) + R"(],
              "member": { "name": "toucharea", "assign": "root" } } ] },
          "sequences": [ { "name": "idle_rb", "duration": 0.5, "next": "idle_rb" } ] })");
    }

    // Returns null when the pet or the card can't be made, so callers assert before using it;
    // otherwise the card is already under holder. The tests pair ids by their leading digits: piid
    // 1101 goes with the file of breed 11, 2101 with that of breed 21. For an experience card,
    // extra is the old level.
    BattleEndAction* card(int upid, int piid, ActionState state, int extra = 0) {
        ZQMyPetBreedInfo* pet = ownPet(upid, piid);
        if (pet == nullptr) return nullptr;
        pet->setName("PET_NAME_1101");
        BattleEndAction* c = BattleEndAction::createAction(pet, state, extra);
        if (c != nullptr) holder->addChild(c);
        return c;
    }

    static engine::Size screen() { return engine::Director::getInstance()->getWinSize(); }
    engine::Vec2 middle() const { return engine::Vec2(screen().width / 2, screen().height / 2); }

    engine::Node* holder = nullptr;
    engine::test::Touches touches;
};

TEST_F(BattleEndActionTest, KindsOfCardGiveTitleDimmingAndTouch) {
    struct Case {
        ActionState state;
        const char* title;
        // The dim layer and the touch listener are expected together or not at all, so one flag
        // covers both checks.
        bool dimsAndTakesTouches;
    } cases[] = {
        {ActionStateEvolve, "TXT_BASE_EVOLVE_SUCCESS", true},
        {ActionStateNewHatched, "TXT_YOU_GOT_NEW_PET", false},
        {ActionStateNewTamed, "TXT_YOU_GOT_NEW_PET", false},
        {ActionStateExperience, "TXT_EXP_SUCCESS", true},
    };
    // Every card gets a pet of its own: ids 1 to 4 in the loop, 20 after it.
    int upid = 1;
    for (const Case& c : cases) {
        EXPECT_STREQ(BattleEndAction::titleKey(c.state), c.title) << c.state;
        BattleEndAction* cardNode = card(upid++, 1101, c.state, 1);
        ASSERT_NE(cardNode, nullptr) << c.state;
        EXPECT_EQ(cardNode->getContentSize(), screen());
        EXPECT_EQ(cardNode->getDimLayer() != nullptr, c.dimsAndTakesTouches) << c.state;
        EXPECT_EQ(cardNode->getTouchListener() != nullptr, c.dimsAndTakesTouches) << c.state;
        // An evolution card has no title yet at this point, because its texts are made only when
        // the effect reaches show.
        if (c.state != ActionStateEvolve) {
            ASSERT_NE(cardNode->getTitleLabel(), nullptr);
            EXPECT_EQ(cardNode->getTitleLabel()->getString(), c.title) << "untranslated keys show as themselves";
        }
    }
    // A tap reaches none of the new-pet cards: they stay.
    holder->removeAllChildren();
    // The holder is empty by now; otherwise the evolve and experience cards from the loop would be
    // under the same tap.
    BattleEndAction* kept = card(20, 1101, ActionStateNewTamed);
    touches.tap(middle());
    frames().step();
    EXPECT_EQ(kept->getParent(), holder);
}

// The clock reaches 0.2, 0.5 and then 1.1 seconds: after flash, after show and after the end. A
// tap is tried in each stretch, and only the last may close the card.
TEST_F(BattleEndActionTest, EvolutionShowsThePetAtItsShowEventAndClosesOnlyAfterTheEffect) {
    BattleEndAction* c = card(1, 1101, ActionStateEvolve);
    ASSERT_NE(c, nullptr);
    int heard = 0;
    // Here the listener is called by the show event and not by a finger, yet it gets TouchReleased
    // and the card as sender. It has to be added before the frames pass 0.4 seconds, or it misses
    // the call.
    c->addTouchEndedListener([&](engine::Ref* sender, TouchType type) {
        ++heard;
        EXPECT_EQ(sender, c);
        EXPECT_EQ(type, TouchReleased);
        EXPECT_NE(c->getTitleLabel(), nullptr) << "texts exist before the listener hears";
    });
    ASSERT_NE(c->getFrontEffect(), nullptr);
    ASSERT_NE(c->getPetNode(), nullptr);
    EXPECT_FALSE(c->getPetNode()->isVisible());
    EXPECT_EQ(c->getTitleLabel(), nullptr);

    frames().step(0.2f);  // past "flash", before "show"
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(c->getPetNode()->isVisible());
    touches.tap(middle());
    EXPECT_EQ(c->getParent(), holder) << "taps during the effect are ignored";

    frames().step(0.3f);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(c->getPetNode()->isVisible());
    touches.tap(middle());
    EXPECT_EQ(c->getParent(), holder) << "the effect is still playing";

    frames().step(0.6f);
    frames().step();
    // The count is still one, so neither the taps nor the end of the effect calls the listener
    // again.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(c->getFrontEffect(), nullptr);
    EXPECT_EQ(c->getBackEffect(), nullptr);
    touches.tap(middle());
    EXPECT_EQ(holder->getChildrenCount(), 0u) << "a tap after the effect closes the card";
}

TEST_F(BattleEndActionTest, ExperienceCardShowsOldAndNewLevelAroundTheArrow) {
    // The card is built by hand because card() leaves no chance to set the level first. The new
    // level, 6, comes from the pet, and the old one, 4, from the last argument.
    ZQMyPetBreedInfo* pet = ownPet(1, 1101);
    ASSERT_NE(pet, nullptr);
    pet->setLevel(6);
    BattleEndAction* c = BattleEndAction::createAction(pet, ActionStateExperience, 4);
    ASSERT_NE(c, nullptr);
    holder->addChild(c);
    ASSERT_NE(c->getArrow(), nullptr);
    ASSERT_NE(c->getOldLevelLabel(), nullptr);
    ASSERT_NE(c->getNewLevelLabel(), nullptr);
    EXPECT_EQ(c->getOldLevelLabel()->getString(), "Lv.4");
    EXPECT_EQ(c->getNewLevelLabel()->getString(), "Lv.6");
    const engine::Rect arrow = c->getArrow()->getBoundingBox();
    // Only the label edges facing the arrow are measured, so the gaps of 20 hold whatever the
    // width of the level texts.
    EXPECT_FLOAT_EQ(c->getOldLevelLabel()->getBoundingBox().getMaxX(), arrow.getMinX() - 20);
    EXPECT_FLOAT_EQ(c->getNewLevelLabel()->getBoundingBox().getMinX(), arrow.getMaxX() + 20);
    touches.tap(middle());
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(BattleEndActionTest, SmallPetsAreLiftedAndElementsFallBackToNone) {
    BattleEndAction* small = card(1, 1101, ActionStateNewHatched);  // touch area 100 high
    BattleEndAction* tall = card(2, 2101, ActionStateNewHatched);   // 150 high
    ASSERT_NE(small, nullptr);
    ASSERT_NE(tall, nullptr);
    // Half the shadow is 10, times 1.5 is 15, times 2 is 30, so the tall pet stands at screen
    // height - 970. The small one is 120 higher, at screen height - 850.
    const float shadowHalf = 20.f / 2 * 1.f * 1.5f * 2;  // the 60 x 20 shadow, scaled by 2
    EXPECT_FLOAT_EQ(tall->getPetBaseY(), screen().height - 1000 + shadowHalf);
    EXPECT_FLOAT_EQ(small->getPetBaseY() - tall->getPetBaseY(), 120.f) << "60, scaled";
    EXPECT_EQ(small->getPetNode()->getPosition(), engine::Vec2(screen().width / 2, small->getPetBaseY()));
    EXPECT_FLOAT_EQ(small->getPetNode()->getScale(), 3.f);

    // The sheet has no frame for fire or soil, which does not matter here because only the names
    // are compared.
    struct Case { int trait; const char* icon; } cases[] = {
        {0, "icon_element_none.png"}, {1, "icon_element_water.png"}, {2, "icon_element_fire.png"},
        {3, "icon_element_soil.png"}, {7, "icon_element_none.png"}, {-1, "icon_element_none.png"}};
    for (const Case& c : cases) EXPECT_STREQ(BattleEndAction::elementIcon(c.trait), c.icon) << c.trait;
    BattleEndAction* plain = card(3, 4101, ActionStateNewHatched);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getElementIcon(), nullptr);
    // Frames are compared by pointer, so the icon must use the very frame the cache holds.
    EXPECT_EQ(plain->getElementIcon()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_element_none.png"));
}

TEST_F(BattleEndActionTest, RibbonsAreAParticleSystemInABatchOfTwentyNine) {
    BattleEndAction* c = card(1, 1101, ActionStateNewTamed);
    ASSERT_NE(c, nullptr);
    auto* batch = dynamic_cast<engine::ParticleBatchNode*>(c->getRibbons());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    ASSERT_EQ(batch->getChildrenCount(), 1u);
    auto* system = dynamic_cast<engine::ParticleSystemQuad*>(batch->getChildren().at(0));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition(), c->getTitleLabel()->getPosition());
    EXPECT_EQ(system->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
}

TEST_F(BattleEndActionTest, CardWithoutAReadablePetFileStillClosesAsItsKindDoes) {
    // Breed 31 has no card file.
    BattleEndAction* levelled = card(1, 3101, ActionStateExperience, 2);
    ASSERT_NE(levelled, nullptr);
    EXPECT_EQ(levelled->getPetNode(), nullptr);
    // Without a pet node there is neither half a shadow nor a lift to add, which leaves the bare
    // screen height - 1000.
    EXPECT_FLOAT_EQ(levelled->getPetBaseY(), screen().height - 1000);
    touches.tap(middle());
    EXPECT_EQ(holder->getChildrenCount(), 0u);

    // The first card is gone by now, so this one is alone under the next tap.
    BattleEndAction* tamed = card(2, 3101, ActionStateNewTamed);
    ASSERT_NE(tamed, nullptr);
    touches.tap(middle());
    EXPECT_EQ(tamed->getParent(), holder);
}

}  // namespace
}  // namespace battle_test
