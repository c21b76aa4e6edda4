// NoviceGuideCG: building the cartoon's pages, their captions and timeline events, the taps, the fade-outs and the switches to the role panel and the tutorial town.
#include "Guide/NoviceGuideCG.h"

#include <new>

#include "App/Bridges/PetSoundManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Guide/NoviceGuideChosseRoleScene.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ArrowsSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// initCartoon registers these before the first page is built, so their frames are in the cache by
// the time a page file is read.
constexpr const char* kSheets[] = {"res/ui/tutorialRes.plist",           "res/all/people_main1_rsbase.plist",
                                   "res/all/people_main2_rsbase.plist", "res/all/people_main3_rsbase.plist",
                                   "res/all/people_main4_rsbase.plist", "res/all/common.plist"};
constexpr const char* kPageFile = "begining_story_%d.ccbi";
constexpr const char* kMusic = "illustration_backgroud";
constexpr const char* kClick = "button_click";

// Layout numbers, in reference-screen units unless said otherwise.
constexpr int kBarZ = 1;
// Pages are added at the default order 0, so the bars at 1 cover artwork that runs past a page's
// edge, and the caption at 2 stays readable on top of a bar.
constexpr int kCaptionZ = 2;
constexpr float kCaptionFont = 24.f;
constexpr float kCaptionAboveBottom = 12.f;
constexpr float kHandInset = 100.f;  // from the right and from the bottom
constexpr float kTextBelowHolder = 20.f;
constexpr float kRoleTextFont = 20.f;
constexpr float kRoleTextWidth = 650.f;
constexpr float kAfterRoleTextFont = 16.f;
constexpr float kAfterRoleTextWidth = 500.f;
const engine::Color3B kWhite(255, 255, 255);

// Pages by index.
constexpr int kRolePage = 2;
// Indexes count from zero, so this is the page read from begining_story_5.ccbi. It is the one page
// whose sequence is picked by role.
constexpr int kRoleShownPage = 4;
constexpr int kLastPage = 9;

// Page 0 gives begining_story_1.ccbi and page 9 gives begining_story_10.ccbi.
std::string pageFile(int page) {
    char name[64];
    std::snprintf(name, sizeof name, kPageFile, page + 1);
    return name;
}

/** The page timeline of the chosen role. */
const char* roleTimeline() {
    // Without an account the value is 0, which takes the default, so main1 serves that case as
    // well as any id not listed.
    switch (myAccount != nullptr ? myAccount->getPpid() : 0) {
        case 5002: return "main2";
        case 5003: return "main3";
        case 5004: return "main4";
        default: return "main1";
    }
}

/** Empties the running scene and replaces it by `next`; the caller must hold itself first. */
void replaceRunningScene(engine::Scene* next) {
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    WindowManager::getInstance()->replaceScene(next);
}

}  // namespace

// The scene is returned even when the cartoon could not be made. It is then empty, so a non-null
// result does not prove that a cartoon is in it.
engine::Scene* NoviceGuideCG::createNoviceGuideCGScene(int page) {
    engine::Scene* scene = engine::Scene::create();
    NoviceGuideCG* cartoon = create(page);
    if (scene != nullptr && cartoon != nullptr) scene->addChild(cartoon);
    return scene;
}

NoviceGuideCG* NoviceGuideCG::create(int page) {
    auto* cartoon = new (std::nothrow) NoviceGuideCG();
    if (cartoon == nullptr) return nullptr;
    // A failed object has not been autoreleased yet, so this one release destroys it. The
    // destructor copes with a half-built cartoon because _pageNode and _nextScene start as null.
    if (!cartoon->init() || !cartoon->initCartoon(page)) {
        cartoon->release();
        return nullptr;
    }
    cartoon->autorelease();
    return cartoon;
}

NoviceGuideCG::~NoviceGuideCG() {
    dropPage();
    // Still set when the layer goes between the last page and the delayed switch; the reference
    // taken in nextPage is given back here.
    if (_nextScene != nullptr) _nextScene->release();
}

// The order matters: createPage reads _scale and uses _caption without a null check, so both must
// be ready before the first page is made.
bool NoviceGuideCG::initCartoon(int page) {
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _scale = win.width / kDesignWidth;
    float barHeight = 0.f;
    // On a 1024 x 768 window the ratio is 1.33 and the scale 1, so the page is 576 high and each
    // bar gets (768 - 576) / 2 = 96. At 1136 x 640 the ratio is 1.775 and no bars are made.
    if (win.height > 0.f && win.width / win.height < kWideRatio) {
        barHeight = (win.height - _scale * kDesignHeight) / 2;
        _bottomBar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, barHeight);
        _topBar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, barHeight);
        _topBar->setPosition(0.f, win.height - barHeight);
        addChild(_bottomBar, kBarZ);
        addChild(_topBar, kBarZ);
    }

    _caption = UiUtil::createWithBMFont(text("TXT_NEWUSER_GUIDE_FIGURE3_TXT"), kCaptionFont, kWhite,
                                        engine::TextHAlignment::CENTER);
    // With bars the caption is centred in the lower one. Without them its bottom edge is anchored
    // a little above the bottom of the screen, over the picture.
    if (_bottomBar != nullptr) {
        _caption->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _caption->setPosition(win.width / 2, barHeight / 2);
    } else {
        _caption->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        _caption->setPosition(win.width / 2, s(kCaptionAboveBottom));
    }
    _caption->setVisible(false);
    addChild(_caption, kCaptionZ);

    createPage(page);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch is what makes onTouchEnded arrive. The tap therefore counts when the
    // finger lifts, wherever that is.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTap(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Music that is already playing is left alone, so a cartoon opened at a later page does not
    // restart the track.
    if (!engine::AudioEngine::getInstance()->isBackgroundMusicPlaying()) {
        PetSoundManager::getInstance()->playBGMusic(kMusic, true);
    }
    DispatchMessageManager::getInstance()->startHeartTest(true);
    return true;
}

// The timeline travels as the user object of the page's root node. The result is null without a
// page or when that object is of another type, so callers test it.
engine::AnimationManager* NoviceGuideCG::timeline() const {
    return _pageNode != nullptr ? dynamic_cast<engine::AnimationManager*>(_pageNode->getUserObject()) : nullptr;
}

// The callbacks are cleared while _pageNode is still set, because timeline() finds the timeline
// through it. Two references are then given up, the parent's and the cartoon's own. Without a page
// the call does nothing.
void NoviceGuideCG::dropPage() {
    if (_pageNode == nullptr) return;
    // The timeline may outlive the page for a moment; it must not call back into the cartoon.
    if (engine::AnimationManager* t = timeline()) {
        t->setAnimationCompletedCallback(nullptr);
        t->setFrameEventCallback(nullptr);
    }
    _pageNode->removeFromParentAndCleanup(true);
    _pageNode->release();
    _pageNode = nullptr;
}

// Replaces the current page by another. From here the new page's timeline drives the cartoon: its
// frame events go to onFrameEvent and its end to onPageCompleted, which normally leads back here
// through nextPage.
void NoviceGuideCG::createPage(int page) {
    _page = page;
    PluginFlurryManager* flurry = PluginFlurryManager::getInstance();
    // A cartoon opened at a later page logs no start, just its page number: page 3 logs
    // Newuser_Illustration_4.
    if (page == 0) flurry->logEvent("Newuser_Illustration_Start");
    flurry->logEvent("Newuser_Illustration_" + std::to_string(page + 1));

    _waiting = false;
    dropPage();
    // The old page has to be dropped first: while it lives its textures count as used and would
    // stay in memory beside those of the new page.
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    const std::string file = pageFile(page);
    _pageNode = SceneFileFactory::createNode(file);
    if (_pageNode == nullptr) {
        engine::log("NoviceGuideCG: page %d has no node: \"%s\" cannot be read", page, file.c_str());
    } else {
        _pageNode->retain();
        if (engine::AnimationManager* t = timeline()) {
            t->setAnimationCompletedCallback([this](engine::Node*, const std::string&) { onPageCompleted(); });
            t->setFrameEventCallback([this](engine::Node*, const std::string& event) { onFrameEvent(event); });
        }
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        _pageNode->setScale(_scale);
        _pageNode->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _pageNode->setPosition(win.width / 2, win.height / 2);
        addChild(_pageNode);
    }

    // One caption label serves all pages. A fade left over from the previous page would go on
    // changing its opacity here.
    _caption->stopAllActions();
    _caption->setVisible(false);
    switch (page) {
        case 0: showCaption("TXT_NEWUSER_GUIDE_FIGURE1_TXT"); break;
        case 5: showCaption("TXT_NEWUSER_GUIDE_FIGURE6_TXT"); break;
        case 8: showCaption("TXT_NEWUSER_GUIDE_FIGURE9_TXT"); break;
        // The texts of pages 2 and 4 become part of the page node, so they scale and darken with
        // the page instead of using the caption label.
        case kRolePage: putTextInPage("TXT_NEWUSER_GUIDE_FIGURE3_TXT", kRoleTextFont, kRoleTextWidth); break;
        case kRoleShownPage:
            putTextInPage("TXT_NEWUSER_GUIDE_FIGURE5_TXT", kAfterRoleTextFont, kAfterRoleTextWidth);
            break;
        default: break;
    }
    if (page == kRoleShownPage) {
        if (engine::AnimationManager* t = timeline()) t->runAnimationsForSequenceNamed(roleTimeline());
    }
}

void NoviceGuideCG::showCaption(const std::string& key) {
    _caption->stopAllActions();
    _caption->setString(text(key));
    _caption->setColor(kWhite);
    // Opacity drops to 0 before the label becomes visible, so the text does not flash up before
    // its fade-in.
    _caption->setOpacity(0);
    _caption->setVisible(true);
    _caption->runAction(engine::FadeIn::create(kFadeSeconds));
}

void NoviceGuideCG::fadeCaptionOut() {
    _caption->stopAllActions();
    _caption->runAction(engine::FadeOut::create(kFadeSeconds));
}

// Looks for the holder by tag in the page, then for the text's place by tag in the holder. If the
// page or either node is missing, the page simply goes without this text.
void NoviceGuideCG::putTextInPage(const std::string& key, float fontSize, float width) {
    engine::Node* holder = _pageNode != nullptr ? _pageNode->getChildByTag(kTextHolderTag) : nullptr;
    engine::Node* place = holder != nullptr ? holder->getChildByTag(kTextTag) : nullptr;
    if (place == nullptr) return;
    // With a screen scale of 2 a font size of 20 is passed on as 10. A scale of 0 would mean
    // dividing by zero, so the size is then passed unchanged.
    const float screen = ScaleFactor::getInstance()->scale;
    // The page is scaled already: the label's own screen scale is taken out again.
    engine::Label* label = UiUtil::createWithBMFont(text(key), screen > 0.f ? fontSize / screen : fontSize, kWhite,
                                                    engine::TextHAlignment::CENTER, static_cast<int>(width));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    label->setPosition(0.f, -kTextBelowHolder);
    place->addChild(label);
}

// The hand is a hint and not a target: onTap does not look at where the finger landed, so the
// shield and mask nodes are removed once the hand is up.
void NoviceGuideCG::showHand() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    hand->showArrowsSpritePoint(this, engine::Vec2(win.width - s(kHandInset), s(kHandInset)), 0, false,
                                engine::Size::ZERO, engine::Vec2::ZERO);
    hand->removeArrowShieldNode();
    hand->removeMaskNode();
}

void NoviceGuideCG::dismissHand() { ArrowsSprite::getInstance()->dismissArrowsSprite(); }

void NoviceGuideCG::onFrameEvent(const std::string& event) {
    if (event == "fadeout") {
        if (_page == kRolePage) {
            // A repeated event during the wait must not show the hand again.
            if (_waiting) return;
            _waiting = true;
            showHand();
        } else if (_page == kRoleShownPage) {
            _waiting = true;
            // The timeline is held at this frame until onTap resumes it. Page 2 is not paused,
            // because the tap there ends the page instead of continuing it.
            if (engine::AnimationManager* t = timeline()) t->pause();
            showHand();
        } else {
            fadeCaptionOut();
        }
    } else if (event == "skip") {
        // From here until "skipover" a tap leaves the page early. Clearing _waiting makes that tap
        // a skip and not the answer to a wait.
        _skipAllowed = true;
        _waiting = false;
        showHand();
    } else if (event == "skipover") {
        _skipAllowed = false;
        _waiting = false;
        dismissHand();
    } else if (event == "showfont" && _page == kLastPage) {
        showCaption("TXT_NEWUSER_GUIDE_FIGURE10_TXT");
    }
}

// A tap either answers a wait or uses an open skip; with neither it has no effect.
void NoviceGuideCG::onTap() {
    if (_waiting) {
        PetSoundManager::getInstance()->playEffect(kClick);
        _waiting = false;
        if (engine::AnimationManager* t = timeline()) t->resume();
        dismissHand();
        // Page 4 plays on after the resume and turns when its timeline ends. onPageCompleted
        // ignores page 2, so its way on has to start here.
        if (_page == kRolePage) fadePageOut();
        if (_page == kLastPage) fadeCaptionOut();
    }
    if (_skipAllowed) {
        // Cleared before the fade starts, so a second tap during the 1.5 s does not skip again.
        _skipAllowed = false;
        dismissHand();
        PetSoundManager::getInstance()->playEffect(kClick);
        fadePageOut();
    }
}

void NoviceGuideCG::onPageCompleted() {
    // The end of page 2's timeline must not open the role panel: the player's tap does that,
    // through fadePageOut.
    if (_page != kRolePage) nextPage();
}

void NoviceGuideCG::fadePageOut() {
    if (_pageNode != nullptr) {
        _pageNode->stopAllActions();
        // The timeline is the page's animation: it stops with the page's actions, so its end
        // cannot turn the page a second time.
        if (engine::AnimationManager* t = timeline()) t->stop();
        _pageNode->runAction(engine::TintTo::create(kFadeSeconds, 0, 0, 0));
    }
    fadeCaptionOut();
    // A fade already running on the layer is dropped with its pending nextPage, so one page turn
    // is left and not two.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { nextPage(); }), nullptr));
}

void NoviceGuideCG::nextPage() {
    PluginFlurryManager* flurry = PluginFlurryManager::getInstance();
    if (_page == kLastPage) {
        flurry->logEvent("Newuser_Illustration_End");
        if (_nextScene != nullptr) return;  // the switch is already on its way
        _nextScene = OperationScene::createScene_NoviceGuide(0);
        // Keeps the scene alive through the delay before switchToTown, which gives this reference
        // back.
        if (_nextScene != nullptr) _nextScene->retain();
        scheduleOnce([this](float) { switchToTown(); }, kSwitchDelay, "switchToTown");
        return;
    }
    if (_page == kRolePage) {
        flurry->logEvent("Newuser_Illustration_People");
        // Emptying the running scene lets this layer go; it must last until the action returns.
        retain();
        autorelease();
        engine::Scene* role = NoviceGuideChosseRoleScene::createNoviceGuideChosseRoleScene();
        PetSoundManager::getInstance()->setBackgroundMusicVolume(0.5f);
        replaceRunningScene(role);
        return;
    }
    // Page 9 has returned above, so the bound matters for a cartoon opened at an index past the
    // last page.
    if (_page + 1 < kPageCount) createPage(_page + 1);
}

void NoviceGuideCG::switchToTown() {
    engine::Scene* town = _nextScene;
    // Cleared first, so the destructor cannot release the scene a second time. The release below
    // comes after the replacement, when the scene no longer depends on this reference.
    _nextScene = nullptr;
    retain();
    autorelease();
    if (town != nullptr) {
        replaceRunningScene(town);
        town->release();
    }
    if (myAccount != nullptr) myAccount->setNewuser(1, true, true);
}

void NoviceGuideCG::onExit() {
    // Also cancels a pending switchToTown, which would otherwise replace whatever scene has taken
    // over by then.
    unscheduleAllCallbacks();
    engine::Layer::onExit();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
