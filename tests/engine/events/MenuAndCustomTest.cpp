// Menus (picking, selection, activation, the blank menu) and custom events.
#include "EventsFixture.h"

#include "engine/events/Menu.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Sends touches at a two-item menu with a claiming listener placed behind it. A touch the menu
// takes shows up as an item entry alone, while one it leaves shows up as the "behind" entries, so
// the shared log tells the two apart. The custom event tests at the end use the plain events
// fixture and collect calls in local lists, checking order, filtering and changes made during a
// dispatch.
class MenuTest : public EventsTest {
protected:
    // Items of 100 × 50 in a menu placed at the window centre (512, 384).
    MenuItem* item(const std::string& name, const Vec2& position) {
        MenuItem* it = MenuItem::create([this, name](Ref*) { log.push_back(name + ":activated"); });
        it->setContentSize(Size(100, 50));
        it->setPosition(position);
        return it;
    }

    void SetUp() override {
        EventsTest::SetUp();
        // Something behind the menu that would take every touch it is offered.
        dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("behind"), addNode(scene, -1));
        rebuild();
    }

    /** A fresh menu with the two items, in place of the last one. */
    void rebuild() {
        // The pointer is null on the first call, from SetUp.
        if (menu) menu->removeFromParent();
        left = item("left", Vec2(-100, 0));
        right = item("right", Vec2(100, 0));
        menu = Menu::create(left, right);
        scene->addChild(menu);
        // Starts the next check with an empty log, so entries from an earlier menu cannot leak
        // into it.
        log.clear();
    }

    // The window centre plus the item offsets: 512 - 100 = 412 and 512 + 100 = 612. The items
    // reach from y 359 to 409, so the blank point at 700 misses both.
    static constexpr Vec2 kLeft{412, 384};
    static constexpr Vec2 kRight{612, 384};
    static constexpr Vec2 kBlank{512, 700};
    MenuItem* left = nullptr;
    MenuItem* right = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, ATapOnAnItemActivatesItAndIsSwallowed) {
    touches.tap(kLeft);
    EXPECT_EQ(log, (Names{"left:activated"}));
    log.clear();
    // Edges count: the item's box is inclusive.
    touches.tap(kRight + Vec2(50, 25));
    EXPECT_EQ(log, (Names{"right:activated"}));
}

TEST_F(MenuTest, MovingSwitchesTheSelectionAndCancellingRunsNothing) {
    const int id = touches.down(kLeft);
    EXPECT_TRUE(left->isSelected());
    touches.move(id, kRight);
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    // The item under the finger at release is activated, not the one first pressed.
    touches.up(id, kRight);
    EXPECT_EQ(log, (Names{"right:activated"}));
    EXPECT_FALSE(right->isSelected());

    log.clear();
    const int again = touches.down(kLeft);
    touches.move(again, kBlank);
    // The press selected the left item, but a release over no item activates nothing. "behind"
    // stays silent too, since the menu took the touch when it began.
    touches.up(again, kBlank);
    EXPECT_TRUE(log.empty()) << "released off every item";

    const int cancelled = touches.down(kLeft);
    // A cancel clears the selection like a release does, but without the activation.
    touches.cancel(cancelled);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(left->isSelected());
}

TEST_F(MenuTest, TouchesTheMenuCannotTakePassThrough) {
    struct Case {
        const char* name;
        std::function<void()> set;
        Vec2 at;
    };
    const Case cases[] = {
        {"outside every item", [] {}, kBlank},
        {"menu invisible", [this] { menu->setVisible(false); }, kLeft},
        {"an ancestor invisible",
         [this] {
             // Moving the menu to another parent needs a reference of its own, because leaving the
             // scene drops the scene's.
             menu->retain();
             menu->removeFromParent();
             Node* holder = addNode(scene, 1);
             holder->addChild(menu);
             menu->release();
             // The menu's own flag stays visible here, so the touch passes through solely because
             // of the parent.
             holder->setVisible(false);
         },
         kLeft},
        {"menu disabled", [this] { menu->setEnabled(false); }, kLeft},
        {"item disabled", [this] { left->setEnabled(false); }, kLeft},
        {"item invisible", [this] { left->setVisible(false); }, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change the menu or its items, so a fresh menu keeps one row's change from hiding
        // the effect of the next.
        rebuild();
        c.set();
        touches.tap(c.at);
        // The full pair shows that the listener behind got the whole touch, from beginning to end.
        EXPECT_EQ(log, (Names{"behind:began", "behind:ended"}));
    }
}

TEST_F(MenuTest, ABlankMenuSwallowsEveryTouch) {
    menu->removeFromParent();
    MenuItem* blank = MenuItem::create([](Ref*) {});
    // Sized to the window and centred in it, the item covers the whole window. The tap at (0, 0)
    // lies exactly on its edge, which counts.
    blank->setContentSize(Director::getInstance()->getWinSize());
    Menu* shield = Menu::create(blank);
    scene->addChild(shield, 10);
    touches.tap(kBlank);
    touches.tap(Vec2(0, 0));
    touches.downMany({{0, Vec2(3, 3)}, {1, Vec2(1000, 700)}});  // a second finger is taken too
    touches.upMany({{0, Vec2(3, 3)}, {1, Vec2(1000, 700)}});
    // The blank item's callback logs nothing, so an entry could come just from the listener
    // behind.
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, AnItemCallbackMayCloseTheWindowHoldingTheMenu) {
    Node* window = addNode(scene, 5);
    menu->retain();
    menu->removeFromParent();
    window->addChild(menu);
    menu->release();
    // Replaces the logging callback. It takes the window off the scene while the menu is still
    // handling the release of the touch.
    left->setCallback([this, window](Ref* sender) {
        // Comparing the sender checks that the item passes itself to its callback.
        log.push_back(sender == left ? "left:close" : "?");
        window->removeFromParent();
    });
    touches.tap(kLeft);
    // Runs a full frame after the removal before the same spot is tapped again.
    frames().step();
    EXPECT_EQ(log, (Names{"left:close"}));
    touches.tap(kLeft);
    // Picking out "began" skips the earlier "left:close" entry and the "ended" of the second tap.
    EXPECT_EQ(phase("began"), (Names{"behind"})) << "the closed window's menu is gone";
}

TEST_F(EventsTest, CustomEventsGoToTheirNameInRegistrationOrderWithTheUserData) {
    int payload = 42;
    std::vector<std::string> calls;
    auto record = [&](const std::string& name) {
        // The name is copied because the parameter ends with the call to record. The list and
        // payload are captured by reference and outlive the dispatches in this test.
        return [&calls, name, &payload](EventCustom* e) {
            // Marks what came with the event: "+data" for the very same pointer and "@node" when
            // the event has a current target.
            calls.push_back(name + (e->getUserData() == &payload ? "+data" : "") +
                            (e->getCurrentTarget() ? "@node" : ""));
        };
    };
    dispatcher()->addCustomEventListener("ImagePickerEvent", record("first"));
    EventListenerCustom* off = dispatcher()->addCustomEventListener("ImagePickerEvent", record("off"));
    off->setEnabled(false);
    dispatcher()->addCustomEventListener("event_come_to_foreground", record("other"));
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("ImagePickerEvent", record("node")),
                                                         addNode(scene));
    // This node is never added to the scene, so its listener is expected to stay silent.
    Node* offStage = Node::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ImagePickerEvent", record("offstage")), offStage);
    dispatcher()->addCustomEventListener("ImagePickerEvent", record("last"));

    dispatcher()->dispatchCustomEvent("ImagePickerEvent", &payload);
    // Missing from the list are the disabled listener, the one on the off-stage node and the one
    // registered for another name.
    EXPECT_EQ(calls, (std::vector<std::string>{"first+data", "node+data@node", "last+data"}));

    calls.clear();
    // Removal by name also takes the listener tied to a node. The other name still answers,
    // without "+data" because no user data is sent.
    dispatcher()->removeCustomEventListeners("ImagePickerEvent");
    dispatcher()->dispatchCustomEvent("ImagePickerEvent", &payload);
    dispatcher()->dispatchCustomEvent("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(EventsTest, ACustomListenerMayRemoveAnotherOrItselfDuringTheDispatch) {
    std::vector<std::string> calls;
    // Both pointers are declared before the first callback is made, because it captures them by
    // reference. They are filled in before the first dispatch reads them.
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = nullptr;
    first = dispatcher()->addCustomEventListener("tick", [&](EventCustom*) {
        calls.push_back("first");
        // The second listener is registered but has not had its turn yet, so removing it here must
        // keep it from being called in this same dispatch.
        dispatcher()->removeEventListener(second);
        // The callback removes its own listener and then goes on using its captures, so it relies
        // on staying alive until it returns.
        dispatcher()->removeEventListener(first);
        dispatcher()->addCustomEventListener("tick", [&](EventCustom*) { calls.push_back("added"); });
    });
    second = dispatcher()->addCustomEventListener("tick", [&](EventCustom*) { calls.push_back("second"); });
    dispatcher()->dispatchCustomEvent("tick");
    dispatcher()->dispatchCustomEvent("tick");
    // The first dispatch calls "first" alone, as the listener added meanwhile has to wait. The
    // second dispatch finds just that new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

} // namespace
} // namespace engine::test
