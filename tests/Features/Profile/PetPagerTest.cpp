// Tests of the species pager through the touch entries and the frame driver: the three recycled pages, swipes,
// arrows, the snap-back, the touch band, jumps from the evolution and breeding cards; and the species page's
// sections, hidden species, map search and scrolling.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Features/Building/PetButtonScUi.h"
#include "Features/Profile/PetScrollView.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/PulldownMenu.h"
#include "UI/TameButton.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "PetPagerFixture.h"

namespace pager_test {
namespace {

using engine::Vec2;
using engine::test::Touches;

using ui_test::Posted;

/** Taps a node past the buttons' debounce, then lets any slide end. */
class PagerTest : public PetPagerTest {
protected:
    // Runs just one frame after the touch, so a slide started by the tap is still under way on
    // return and a test can look at the pager while it is busy.
    void tap(const engine::Node* node) {
        frames().clock().advance(1);
        touches.tap(Touches::centreOf(node));
        frames().step();
    }
    void tapAndSettle(const engine::Node* node) {
        tap(node);
        settle();
    }
    // The species numbers expected on the left, middle and right page, in the order shown()
    // returns them. For five species and index 0 this gives {5, 1, 2}; with a single species all
    // three entries are the same.
    static std::vector<int> cyclic(const std::vector<ZQPetBreedInfo*>& list, int index) {
        const int n = static_cast<int>(list.size());
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder: with n = 5, i = -1 gives -1, then 4, the last entry.
        auto no = [&](int i) { return list[static_cast<size_t>((i % n + n) % n)]->getPetInfo()->getPetno(); };
        return {no(index - 1), no(index), no(index + 1)};
    }
    // Counts the visible pages including the middle one: 1 means both sides are still hidden, 3
    // means the whole row is shown.
    static int sideVisible(const PetPageView* w) {
        return static_cast<int>(std::count_if(w->getPages().begin(), w->getPages().end(),
                                              [](auto* p) { return p->isVisible(); }));
    }
};

TEST_F(PagerTest, PagesShowPreviousCurrentNextAndWrapOverShortAndLongLists) {
    // Lists of one and two species are shorter than the three pages, so the same species has to
    // appear on more than one page.
    for (size_t n : {1u, 2u, 5u}) {
        for (bool atLast : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (atLast ? " at the last" : " at the first"));
            const std::vector<ZQPetBreedInfo*> list = first(n);
            // The start position counts from 1 while getCurrentIndex() counts from 0, so position
            // n opens index n - 1.
            PetPageView* w = open(list, atLast ? static_cast<int>(n) : 1);
            ASSERT_NE(w, nullptr);
            int index = atLast ? static_cast<int>(n) - 1 : 0;
            EXPECT_EQ(w->getCurrentIndex(), index);
            EXPECT_EQ(shown(w), cyclic(list, index));
            EXPECT_EQ(sideVisible(w), 1) << "the side pages wait for the first interaction";

            // Past the end on either side: forward from the last, backward from the first.
            const float dx = atLast ? -200.f : 200.f;
            // A drag to the left goes forward and one to the right goes back. From either end this
            // crosses the wrap, for example from index 4 to 0 in a list of five.
            swipe(dx);
            settle();
            EXPECT_EQ(sideVisible(w), 3);
            index = atLast ? 0 : static_cast<int>(n) - 1;
            EXPECT_EQ(w->getCurrentIndex(), index);
            EXPECT_EQ(shown(w), cyclic(list, index));
            EXPECT_EQ(onScreen(w)->getForm()->getPetInfo()->getPetno(), cyclic(list, index)[1]);

            // The opposite arrow crosses the same wrap the other way and must lead back to the
            // starting index.
            tapAndSettle(atLast ? w->getLeftArrow() : w->getRightArrow());
            index = atLast ? static_cast<int>(n) - 1 : 0;
            EXPECT_EQ(w->getCurrentIndex(), index);
            EXPECT_EQ(shown(w), cyclic(list, index));
            EXPECT_EQ(onScreen(w)->getForm()->getPetInfo()->getPetno(), cyclic(list, index)[1]);
            // The window is closed before the next case, so that the next pager does not open with
            // this one still in the scene.
            w->removeWindowFromParent();
            settle();
        }
    }
}

TEST_F(PagerTest, AShortDragSnapsBackOnTheClockWithoutAChange) {
    PetPageView* w = open(first(5), 3);
    ASSERT_NE(w, nullptr);
    engine::Node* layer = w->getPager()->getSlideLayer();
    const Vec2 rest = layer->getPosition();

    // The touch is driven by hand instead of through swipe(), because the layer has to be checked
    // while the finger is down and during the way back.
    const int id = touches.down(free());
    frames().step();
    touches.move(id, free(-70));
    frames().step();
    // While the finger is down the layer follows it one to one.
    EXPECT_FLOAT_EQ(layer->getPositionX(), rest.x - 70);
    touches.up(id, free(-70));
    // The times enclose the snap-back: after 0.1 s it is still running and visibly off its rest
    // position; after 0.06 s more and one further frame it has ended.
    frames().step(0.1f);
    EXPECT_TRUE(w->getPager()->isBusy());
    EXPECT_GT(std::abs(layer->getPositionX() - rest.x), 1.f);
    frames().step(0.06f);
    frames().step();
    EXPECT_FALSE(w->getPager()->isBusy());
    // The position is compared exactly, so that a remainder left by one snap-back cannot add up
    // over many drags.
    EXPECT_EQ(layer->getPosition(), rest);
    EXPECT_EQ(w->getCurrentIndex(), 2);
    EXPECT_EQ(shown(w), (std::vector<int>{2, 3, 4}));
}

TEST_F(PagerTest, TouchesAboveOrBelowTheBandAreNotTaken) {
    // The pager is tested here without the species window: three empty nodes one window width
    // apart, with just the middle one visible, as when a species pager opens.
    std::vector<engine::Node*> plain;
    for (int i = 0; i < 3; ++i) {
        plain.push_back(engine::Node::create());
        plain.back()->setPositionX(winW() * static_cast<float>(i));
        plain.back()->setVisible(i == 1);
    }
    PageUpdataView* pager = PageUpdataView::createPage(plain, 0);
    ASSERT_NE(pager, nullptr);
    pager->setSlidingvalue(80);
    scene->addChild(pager);
    // The band that takes touches is centred vertically, so the same margin is left above and
    // below it.
    const float margin = (winH() - PageUpdataView::kBandHeight) / 2;
    // The two edges themselves count as outside: a touch at exactly margin is refused, while the
    // last swipe of this test, one unit further in, is accepted.
    for (float y : {margin - 5, margin, winH() - margin, winH() - margin + 5}) {
        SCOPED_TRACE(y);
        swipe(-300, Vec2(winW() - 120, y));
        settle();
        // The middle node sits at one window width, so the layer rests at minus one width while
        // that node is on screen. The drag of 300 is well beyond the sliding value of 80, so only
        // its height can keep the page from changing.
        EXPECT_EQ(pager->getSlideLayer()->getPositionX(), -winW());
        EXPECT_TRUE(pager->isFirstInteraction());
        EXPECT_FALSE(plain[0]->isVisible());
    }
    swipe(-300, Vec2(winW() - 120, margin + 1));
    settle();
    EXPECT_FALSE(pager->isFirstInteraction());
    EXPECT_EQ(pager->getSlideLayer()->getPositionX(), -2 * winW()) << "just inside the band";
}

// tap() moves the clock past the buttons' debounce each time, so it is the running slide that must
// reject the second tap. If that tap counted, the index would be 2 instead of 1.
TEST_F(PagerTest, ASecondArrowTapDuringTheSlideIsIgnored) {
    PetPageView* w = open(first(5), 1);
    ASSERT_NE(w, nullptr);
    tap(w->getRightArrow());
    EXPECT_TRUE(w->getPager()->isBusy());
    tap(w->getRightArrow());
    settle();
    EXPECT_EQ(w->getCurrentIndex(), 1);
    EXPECT_EQ(shown(w), (std::vector<int>{1, 2, 3}));
    tapAndSettle(w->getRightArrow());
    EXPECT_EQ(w->getCurrentIndex(), 2) << "taps count again once the slide is over";
}

TEST_F(PagerTest, HiddenSearchButtonsStayHiddenOverManySwipes) {
    PetPageView* w = open(all(), 1);
    ASSERT_NE(w, nullptr);
    // Set once before the swipes: the pages are reused for other species, and refilling one must
    // not bring its search button back.
    w->setPetInfoWindowObjectVisible(false);
    for (int i = 0; i < 8; ++i) {
        // Every third swipe goes back, so the index runs 1, 2, 1, 2, 3, 2, 3, 4. Both directions
        // are covered and the end is 4.
        swipe(i % 3 == 2 ? 200.f : -200.f);
        settle();
        for (PetInfoWindowObject* page : w->getPages()) EXPECT_FALSE(page->getSearchButton()->isVisible()) << i;
    }
    EXPECT_EQ(w->getCurrentIndex(), 4);
}

TEST_F(PagerTest, AStartOutsideACatalogueWithAGapIsClamped) {
    catalogue({species(1, 10, 1, 1, ""), species(2, 10, 1, 1, ""), species(4, 10, 1, 1, "")});
    // catalogue() only writes the table file. The tables must be read again and the account
    // renewed before the list is fetched, or the list would still hold the six species of the
    // fixture.
    reload();
    const std::vector<ZQPetBreedInfo*> list = all();
    ASSERT_EQ(list.size(), 3u);
    // Species number 4 is the third entry because 3 does not exist. Used as a position, 4 lies
    // past the end of three entries and is clamped to index 2, with the wrap to species 1 on its
    // right.
    PetPageView* w = open(list, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getCurrentIndex(), 2);
    EXPECT_EQ(shown(w), (std::vector<int>{2, 4, 1}));
    swipe(-200);
    settle();
    EXPECT_EQ(shown(w), (std::vector<int>{4, 1, 2}));
}

TEST_F(PagerTest, EvolutionCardsJumpForwardOrBackAndThePageSpeciesCardDoesNothing) {
    PetPageView* w = open(all(), 1);
    ASSERT_NE(w, nullptr);
    PetInfoWindowObject* page = onScreen(w);
    // Two cards per row, each tagged with its species number; species 2 appears twice, as the
    // target of the first row and the start of the second.
    const std::vector<TameButton*> cards = evolveCards(page);
    std::vector<int> tags;
    for (TameButton* c : cards) tags.push_back(c->getTag());
    ASSERT_EQ(tags, (std::vector<int>{1, 2, 2, 3})) << "rows 1 → 2 and 2 → 3";
    EXPECT_EQ(cards[0]->getTag(), 1);
    // The tap lands on the card's centre on screen, so the card must first be scrolled into the
    // visible part of the view.
    reveal(page, cards[0]);
    tapAndSettle(cards[0]);
    EXPECT_FALSE(w->getPager()->isBusy());
    EXPECT_EQ(shown(w), (std::vector<int>{6, 1, 2}));

    // From species 1 to 3 is two entries, yet it is one slide, after which the neighbours must be
    // 2 and 4.
    reveal(page, cards[3]);
    tap(cards[3]);
    EXPECT_TRUE(w->getPager()->isBusy());
    settle();
    EXPECT_EQ(w->getCurrentIndex(), 2);
    EXPECT_EQ(shown(w), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(onScreen(w)->getForm()->getPetInfo()->getPetno(), 3);

    // Backward from 3: the first card of its first row is species 1.
    PetInfoWindowObject* now = onScreen(w);
    ASSERT_GE(evolveCards(now).size(), 1u);
    // The cards are fetched again from the page now on screen, since the ones collected earlier
    // belong to the contents before the jump.
    reveal(now, evolveCards(now)[0]);
    tapAndSettle(evolveCards(now)[0]);
    EXPECT_EQ(w->getCurrentIndex(), 0);
    EXPECT_EQ(shown(w), (std::vector<int>{6, 1, 2}));
    EXPECT_EQ(onScreen(w)->getForm()->getPetInfo()->getPetno(), 1);
}

// Species 1 is not in the opened list of two, so the jump can only succeed if the pager replaces
// its list. The index afterwards counts in the new list of six.
TEST_F(PagerTest, ABreedingCardSwitchesToTheWholeCatalogueAndJumps) {
    std::vector<ZQPetBreedInfo*> pair = all();
    pair.erase(pair.begin(), pair.begin() + 4);  // species 5 and 6
    PetPageView* w = open(pair, 1);
    ASSERT_NE(w, nullptr);
    PetInfoWindowObject* page = onScreen(w);
    ASSERT_EQ(page->getForm()->getPetInfo()->getPetno(), 5);
    const std::vector<TameButton*> cards = comboCards(page);
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards.front()->getTag(), 5);
    EXPECT_EQ(cards.back()->getTag(), 1) << "the first partner is chosen";
    reveal(page, cards.back());
    tapAndSettle(cards.back());
    EXPECT_EQ(w->getForms().size(), 6u);
    EXPECT_EQ(w->getCurrentIndex(), 0);
    EXPECT_EQ(shown(w), (std::vector<int>{6, 1, 2}));
}

class SpeciesPageTest : public PetPagerTest {
protected:
    // Builds a page without a pager and puts it into the scene. Each call creates another page,
    // and a number that is not in the catalogue gives nullptr.
    PetInfoWindowObject* page(int petno) {
        for (ZQPetBreedInfo* form : all()) {
            if (form->getPetInfo()->getPetno() != petno) continue;
            PetInfoWindowObject* p = PetInfoWindowObject::createWindowObject(form);
            if (p != nullptr) scene->addChild(p);
            return p;
        }
        return nullptr;
    }
    static engine::Sprite* sprite(PetInfoWindowObject* p) {
        engine::Node* picture = p->getChildByTag(PetInfoWindowObject::kPictureTag);
        return picture != nullptr ? dynamic_cast<engine::Sprite*>(picture->getChildByTag(PetInfoWindowObject::kSpriteTag))
                                  : nullptr;
    }
};

TEST_F(SpeciesPageTest, AFiveStarSpeciesNotOwnedNowIsHiddenUntilOwned) {
    struct Case {
        int petno;
        bool owned;
        bool hidden;
    };
    // Species 2 has five stars and is hidden only while not owned; species 4 has four stars and
    // stays visible without being owned.
    for (const Case& c : {Case{2, false, true}, Case{2, true, false}, Case{4, false, false}}) {
        SCOPED_TRACE(std::to_string(c.petno) + (c.owned ? " owned" : ""));
        // Ownership is set before the page is created, because the page is filled from it at that
        // moment.
        own(c.owned ? std::vector<std::pair<int, int>>{{7, c.petno}} : std::vector<std::pair<int, int>>{});
        PetInfoWindowObject* p = page(c.petno);
        ASSERT_NE(p, nullptr);
        const std::string name = textOf(p, "TXT_BASE_TYPE");
        EXPECT_EQ(name, "Alpha");
        engine::Sprite* picture = sprite(p);
        ASSERT_NE(picture, nullptr);
        // A hidden species is drawn as a black silhouette at half opacity, while its class name
        // stays readable.
        EXPECT_EQ(picture->getOpacity(), c.hidden ? 128 : 255);
        EXPECT_EQ(picture->getColor(), c.hidden ? engine::Color3B(0, 0, 0) : engine::Color3B(255, 255, 255));
        EXPECT_EQ(p->getChildByTag(PetInfoWindowObject::kPictureTag)->getChildByTag(PetInfoWindowObject::kHiddenMarkTag)->isVisible(),
                  c.hidden);
        const std::string line = textOf(p, "name");
        // rfind() with start 0 can match only at the beginning, so this checks a prefix: 0 on a
        // match, npos otherwise.
        EXPECT_EQ(line.rfind(c.hidden ? "?????" : "Name", 0), 0u) << line;
        // On the page of species 2 the cards are 1, 2, 2, 3, and just the two cards of species 2
        // may be black. Species 4 has no evolution, so there is no card to check.
        for (TameButton* card : evolveCards(p)) {
            EXPECT_EQ(card->getPicture()->isBlack(), c.hidden && card->getTag() == 2) << card->getTag();
        }
        p->removeFromParent();
    }
}

TEST_F(SpeciesPageTest, BasicSkillAndTamingSectionsShowTheRowsValues) {
    PetInfoWindowObject* one = page(1);
    ASSERT_NE(one, nullptr);
    // Table values are hundredths: 1234 shows as 12.3, and the gain per level is (1500 - 1234) /
    // 100 = 2.66, shown as 2.7. Health has no decimals: 50.4 becomes 50 and 9.6 becomes 10.
    EXPECT_EQ(textOf(one, "TXT_BASE_DAMAGE"), "12.3");
    EXPECT_EQ(textOf(one, "TXT_BASE_DAMAGE+"), "+ 2.7 per level");
    EXPECT_EQ(textOf(one, "TXT_BASE_HEALTH"), "50");
    EXPECT_EQ(textOf(one, "TXT_BASE_HEALTH+"), "+ 10 per level");
    // The table holds the wait between attacks in milliseconds and the page shows the rate: 1000 /
    // 3000 = 0.33 per second.
    EXPECT_EQ(textOf(one, "TXT_ATTACK_SPEED"), "0.33 /s");
    EXPECT_EQ(textOf(one, "TXT_BASE_MAX_LEVEL"), "Lv.2");
    const std::string skill = textOf(one, "skill");
    // The cooldown of 1500 ms is cut to whole seconds, not rounded, hence 1s.
    EXPECT_NE(skill.find("Cooldown: 1s"), std::string::npos) << skill;
    EXPECT_EQ(textOf(one, "tame"), "Hearts 9 max");
    // Species 4 does have a taming item row; its cantame flag takes precedence over it.
    EXPECT_EQ(textOf(page(4), "tame"), "Untameable");
    PetInfoWindowObject* five = page(5);
    // The section stays in the list even when empty, so the indices of the later ones hold;
    // evolveCards() relies on evolution being at 3.
    ASSERT_EQ(five->getSections().size(), 5u);
    engine::Node* tameBody = five->getSections()[2]->getListContainer();
    EXPECT_EQ(find(tameBody, "tame"), nullptr) << "no item row: an empty section";
}

TEST_F(SpeciesPageTest, EvolutionWalksAreBoundedAlsoOnCycles) {
    std::vector<std::string> line;
    for (int n = 1; n <= 12; ++n) {
        // The ends of the line carry 0 for the missing neighbour.
        line.push_back(species(n, 10, 1, 1, "\"prepiid\":" + std::to_string(n > 1 ? piid(n - 1) : 0) +
                                                 ",\"nextpiid\":" + std::to_string(n < 12 ? piid(n + 1) : 0)));
    }
    // 13 and 14 name each other as both predecessor and successor, so a walk without a stop would
    // never end.
    line.push_back(species(13, 30, 1, 1, "\"prepiid\":1014,\"nextpiid\":1014"));
    line.push_back(species(14, 30, 1, 1, "\"prepiid\":1013,\"nextpiid\":1013"));
    line.push_back(species(15, 30, 1, 1, ""));
    catalogue(line);
    reload();
    struct Case {
        int petno;
        std::vector<int> rows;  // the first card of each row
    };
    // From 1 the walk forward reaches 12, giving eleven rows. From 8 the walk back stops six steps
    // earlier, at 2, so species 1 is left out. The cycle gives each of its two species one row.
    for (const Case& c : {Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, Case{8, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                          Case{13, {13, 14}}, Case{15, {}}}) {
        SCOPED_TRACE(c.petno);
        PetInfoWindowObject* p = page(c.petno);
        ASSERT_NE(p, nullptr);
        std::vector<int> firsts;
        const std::vector<TameButton*> cards = evolveCards(p);
        for (size_t i = 0; i < cards.size(); i += 2) firsts.push_back(cards[i]->getTag());
        EXPECT_EQ(firsts, c.rows);
        EXPECT_EQ(textOf(p, "evolve"), c.rows.empty() ? "No evolution" : "Name" + std::to_string(c.petno) + " (Water)");
        p->removeFromParent();
    }
}

TEST_F(SpeciesPageTest, BreedingShowsTheFirstPartnerOrNoPartnerAndAComboWithoutAChildHasTwoCards) {
    // Breeding is looked up from the page's own species: 5 can choose 6, but breed 30 has no row
    // of its own in petsLove.
    EXPECT_EQ(textOf(page(6), "love"), "No partner");
    PetInfoWindowObject* p = page(5);
    ASSERT_NE(p, nullptr);
    auto* list = dynamic_cast<PetButtonScUi*>(find(p->getBreedingLayer(), PetButtonScUi::kName));
    ASSERT_NE(list, nullptr);
    TameButton* chosen = list->getTameButtonForPiid(piid(1));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getColor(), engine::Color3B(242, 146, 41));
    // The page must agree with the manager: a child adds a third card to those of the two parents.
    const ZQPetBreedInfo* child = pets().getLovePetRear(piid(5), piid(1));
    EXPECT_EQ(comboCards(p).size(), child != nullptr ? 3u : 2u);
    for (ZQPetBreedInfo* partner : pets().getLovePetBreedInfoListForPiid(piid(5))) {
        if (partner->getPetInfo()->getPetno() != 6) continue;
        // Calls the handler of the partner list directly. Breed 30 yields no child, so the
        // combination must shrink to the two parents, with the partner second.
        p->petButtonClickBack(partner);
        ASSERT_EQ(comboCards(p).size(), 2u);
        EXPECT_EQ(comboCards(p)[1]->getTag(), 6);
    }
}

TEST_F(SpeciesPageTest, RefillingShowsTheNewSpeciesAndDropsTheOldPictureTexture) {
    PetInfoWindowObject* p = page(2);
    ASSERT_NE(p, nullptr);
    // The path is read before the refill, which replaces the picture. Each species has a sheet of
    // its own, so dropping this texture takes nothing from another picture.
    const std::string old = sprite(p)->getTexture()->getPath();
    auto* cache = engine::Director::getInstance()->getTextureCache();
    ASSERT_NE(cache->getTextureForKey(old), nullptr);
    p->setinfocell(all()[3], 0);
    EXPECT_EQ(cache->getTextureForKey(old), nullptr);
    EXPECT_EQ(textOf(p, "tame"), "Untameable");
    EXPECT_EQ(dynamic_cast<engine::Label*>(p->getChildByTag(PetInfoWindowObject::kNumberTag))->getString(), "No.4");
    // Species 2 was hidden at opacity 128; none of that may remain on the reused page.
    EXPECT_EQ(sprite(p)->getOpacity(), 255);
}

TEST_F(SpeciesPageTest, SearchToastsWhileTheKingdomIsLockedElsePostsTheSpecies) {
    Posted posted("PET_MAP_SHOW");
    ui_test::setKingdomState(1);
    PetInfoWindowObject* locked = page(3);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->getSearchButton()->getIsGrayTouch());
    locked->revtrapeButtonTouch();
    ASSERT_FALSE(ClewFont::getInstance()->getShownNotices().empty());
    const engine::Node* toast = ClewFont::getInstance()->getShownNotices().back()->getChildByName(ClewFont::kTextName);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getColor(), engine::Color3B(242, 146, 40));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);

    // With no function entries left the kingdom counts as unlocked. A new page is created, and its
    // button must not be grey.
    myAccount->getPGameFunctionManager()->setUserGameFunctionVector({});
    PetInfoWindowObject* open = page(3);
    EXPECT_FALSE(open->getSearchButton()->getIsGrayTouch());
    open->revtrapeButtonTouch();
    // Once unlocked, the touch only opens a question; the notification is posted when the right
    // button confirms it.
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    settle();
    frames().clock().advance(1);
    touches.tap(Touches::centreOf(dialog->getRightButton()));
    settle();
    // Exactly one entry also proves that the touch on the locked page posted nothing.
    EXPECT_EQ(posted.ids, (std::vector<int>{piid(3)}));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(PagerTest, ADragInsideAScrollingPageScrollsItAndADragElsewhereSwipes) {
    PetPageView* w = open(all(), 5);
    ASSERT_NE(w, nullptr);
    PetScrollView* view = onScreen(w)->getScrollView();
    ASSERT_NE(view, nullptr);
    // Without this the test would mean little: it needs content that can actually scroll under the
    // finger.
    ASSERT_TRUE(view->isScrolling()) << "five open sections are taller than the view";
    const engine::Rect rect = view->getViewRect();
    const Vec2 inside(rect.getMaxX() - 10, rect.getMidY());  // clear of the buttons in the sections
    const float before = view->getContentOffset().y;
    // The drag goes further sideways than up, yet because it starts inside the view it must scroll
    // the page and leave the index alone.
    touches.drag(inside, inside + Vec2(-150, 100), 4, frames());
    settle();
    EXPECT_EQ(w->getCurrentIndex(), 4);
    EXPECT_NE(view->getContentOffset().y, before);
    // This swipe starts at free(), outside the scroll view, and so turns the page from index 4 to
    // 5.
    swipe(-200);
    settle();
    EXPECT_EQ(w->getCurrentIndex(), 5);
}

}  // namespace
}  // namespace pager_test
