// The resource information bubble: factory counts and the cut speed sum, the hearts text, closing on any touch, the help-desk button.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scene/Town/OperationInfoLayer.h"
#include "TownMenuFixture.h"
#include "UI/ButtonNormal.h"
#include "platform/FakeJavaSide.h"

namespace town_test {
namespace {

using engine::Vec2;
using engine::test::Touches;

// Opens the information popup on the test layer and checks its label texts, its size, the ways it
// closes and the message its button sends. Every popup comes from open(), which adds it to the
// layer and keeps an extra reference in kept, so a test can still ask for its parent after it has
// closed; TearDown gives these references back. lines() turns the labels into a list that a table
// row can be compared with.
class InfoPopupTest : public TownMenuTest {
protected:
    /** The popup on the layer at (300, 300), kept alive past its removal. */
    OperationInfoLayer* open(OperationType type) {
        OperationInfoLayer* popup = OperationInfoLayer::createOperationInfoLayer(type);
        EXPECT_NE(popup, nullptr);
        popup->setPosition(300, 300);
        layer->addChild(popup);
        popup->retain();
        kept.push_back(popup);
        return popup;
    }
    void TearDown() override {
        for (OperationInfoLayer* p : kept) p->release();
        TownMenuTest::TearDown();
    }

    /** The texts of the popup's labels, top to bottom. */
    static std::vector<std::string> lines(const OperationInfoLayer* popup) {
        std::vector<std::pair<float, std::string>> found;
        for (engine::Node* child : popup->getChildren()) {
            // The height goes in negated so that the ascending sort puts the highest label first:
            // y 120 and 80 become -120 and -80. Labels at equal height are ordered by their text.
            if (auto* label = dynamic_cast<engine::Label*>(child)) found.emplace_back(-label->getPositionY(), label->getString());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }

    std::vector<OperationInfoLayer*> kept;
};

TEST_F(InfoPopupTest, FactoryLinesCountPetsAndCutTheSpeedAtEachAddition) {
    // The row without a factory must show zeros, not drop its lines. 1000 pets at 1 % give exactly
    // 10 an hour, so that row has nothing to cut.
    const struct {
        const char* name;
        OperationType type;
        int buildingid;
        std::vector<int> production;  // one factory per value
        int workingInFirst;
        std::vector<std::string> lines;
    } rows[] = {
        {"no food factory", OperationTypeFood, 2801, {}, 0, {"Food", "Working: 0", "Pets: 0", "Speed: 0/h"}},
        // 260 at 1 % is 2.6 an hour: 2, then 4 (the uncut sum would give 5).
        {"two coin factories", OperationTypeGcoin, 2701, {260, 260}, 3, {"Coins", "Working: 3", "Pets: 520", "Speed: 4/h"}},
        {"one food factory", OperationTypeFood, 2801, {1000}, 1, {"Food", "Working: 1", "Pets: 1000", "Speed: 10/h"}},
    };
    // Runs on across the rows, so no id is used twice: the second row takes 1 and 2, the third
    // takes 3.
    int bdid = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t i = 0; i < row.production.size(); ++i) {
            ZQUserBuilding* factory = manager()->createUserBuildById(bdid++, row.buildingid);
            ASSERT_NE(factory, nullptr);
            factory->setProductPet(row.production[i]);
            // Only the first factory gets workers, so the two-factory row expects 3 from a sum of
            // 3 and 0.
            if (i == 0) {
                for (int p = 0; p < row.workingInFirst; ++p) factory->addWorkPetId(100 + p);
            }
        }
        OperationInfoLayer* popup = open(row.type);
        EXPECT_EQ(popup->getContentSize(), engine::Size(s(292), s(142)));
        EXPECT_EQ(lines(popup), row.lines);
        popup->removeFromParent();
        for (ZQUserBuilding* b : manager()->getAllUserBuilds()) {
            const int id = b->getBdid();
            // The next row must count its own factories only. The id is read before the removal,
            // and the reference goes last because b is still in use until then.
            manager()->removeBuildingByBdid(id);
            b->release();
        }
    }
}

TEST_F(InfoPopupTest, HeartsShowTheirTextUnderTheTitle) {
    OperationInfoLayer* popup = open(OperationTypeHeart);
    EXPECT_EQ(lines(popup), (std::vector<std::string>{"Hearts", "Hearts come from friends"}));
    engine::Label* text = labelShowing(popup, "Hearts come from friends");
    ASSERT_NE(text, nullptr);
    // The popup grows with its text while its width stays fixed. The label's content size is
    // unscaled, hence the factor.
    EXPECT_NEAR(popup->getContentSize().height, s(75) + text->getContentSize().height * text->getScaleY(), 0.01f);
    EXPECT_EQ(popup->getContentSize().width, s(292));
}

TEST_F(InfoPopupTest, AnyTouchClosesIt) {
    const struct {
        const char* name;
        Vec2 at;
    } rows[] = {{"inside", Vec2(300 + s(100), 300 + s(50))}, {"outside", Vec2(20, 700)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OperationInfoLayer* popup = open(OperationTypeGcoin);
        const int id = touches.down(row.at);
        EXPECT_EQ(popup->getParent(), layer) << "open until the touch ends";
        touches.up(id);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
    OperationInfoLayer* popup = open(OperationTypeFood);
    const int id = touches.down(Vec2(20, 20));
    // The cancel stands in place of the up, so the popup has to handle both ways a touch can end.
    touches.cancel(id);
    EXPECT_EQ(popup->getParent(), nullptr) << "a cancelled touch closes it too";
}

TEST_F(InfoPopupTest, TheInfoButtonOpensTheHelpDeskPage) {
    auto& java = engine::platform::FakeJavaSide::getInstance();
    for (const int faq : {24, 25, 26}) {
        SCOPED_TRACE(faq);
        OperationInfoLayer* popup = open(OperationTypeFood);
        popup->addForHelpShift(faq);
        ButtonNormal* info = nullptr;
        for (engine::Node* child : popup->getChildren()) {
            if (auto* b = dynamic_cast<ButtonNormal*>(child)) info = b;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getContentSize(), engine::Size(s(44), s(40)));
        // s(22) and s(20) are half the button's size, so with its centre here the button lies
        // s(12) from the popup's right and top edges.
        EXPECT_EQ(info->getPosition(), Vec2(s(292) - s(12) - s(22), s(142) - s(12) - s(20)));
        // Drops the message of the previous round, so that the count of one below belongs to this
        // tap.
        java.clearOutgoing();
        touches.tap(Touches::centreOf(info));
        const auto sent = java.outgoingNamed("HelpshiftCall");
        ASSERT_EQ(sent.size(), 1u);
        // The page number travels as a JSON string, not as a number: 24 gives
        // {"showSingleFAQ":"24"}.
        EXPECT_EQ(sent[0].params, R"({"showSingleFAQ":")" + std::to_string(faq) + R"("})");
        EXPECT_EQ(popup->getParent(), nullptr);
        frames().runFor(0.3);
    }
}

} // namespace
} // namespace town_test
