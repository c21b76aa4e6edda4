// FreeGems: the video row with its channel poll, the video result, and the invitation row.
#include "Features/Shop/FreeGems.h"

#include <charconv>
#include <new>

#include "App/Bridges/AdManager.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/Seams.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/ResAction.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilPanels.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Builds the free gems window as a table of two rows: one offers a rewarded video, the other
// shares the invitation code and opens the invitation window. A tap on the watch button starts an
// ad, raises a count shared by the whole program and swaps the button for a spinner. The result
// reaches the window as `Notif_addGem`; it lowers the count, credits the gems or shows a toast,
// and then posts `Notif_addGem1`. The rows observe that second notification, and the video row
// reads its state anew, so the account must be updated before it is posted.
constexpr const char* kVideoDone = "Notif_addGem";
constexpr const char* kRowRefresh = "Notif_addGem1";

// Videos started from the open window whose result has not come yet: each result counts once, for one of them.
int& videosShowing() {
    static int count = 0;
    return count;
}
constexpr int kGems = 1001;
constexpr float kButtonW = 166, kButtonH = 64, kButtonRight = 28, kRewardGap = 28, kSpinner = 48, kPoll = 0.5f;
constexpr float kInviteButtonY = 90, kInviteButtonGap = 20, kIntroTop = 60;

const engine::Color3B kRowColour(241, 206, 141);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kNotice(255, 255, 191);
const engine::Color3B kNoVideoNow(173, 51, 51);
const engine::Color3B kSkipped(242, 146, 40);

// The whole text has to be one decimal number that fits an int. "12" gives 12, while "12a", " 5",
// an empty text and an overflowing number all give 0.
int number(const std::string& key) {
    const std::string t = text(key);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}
int watchedToday() {
    ZQUserCount* counts = myAccount != nullptr ? myAccount->getUserCount() : nullptr;
    // Without an account or its counters, nothing counts as watched.
    return counts != nullptr ? counts->getSeeAdvTimes() : 0;
}
engine::Label* plain(const std::string& shown, float size, const engine::Color3B& colour, int width = 0) {
    return UiUtil::createWithBMFont(shown, ResourceManager::getInstance()->getBMFontFileName(), size, colour,
                                    engine::TextHAlignment::CENTER, width);
}
ButtonNormal* button(const std::string& key, const char* name) {
    ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(s(kButtonW), s(kButtonH)), kBlue, text(key), -1);
    if (b != nullptr) b->setName(name);
    return b;
}

}  // namespace

// --- a row ---------------------------------------------------------------------------------

std::string FreeGemCell::upperCode(const std::string& code) {
    std::string out = code;
    for (char& c : out) {
        // Only ASCII letters change, independent of the locale: "ab1x" becomes "AB1X", and the
        // bytes of other UTF-8 characters stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

FreeGemCell* FreeGemCell::createCell(const engine::Size& size, int index) {
    auto* cell = new (std::nothrow) FreeGemCell();
    if (cell == nullptr) return nullptr;
    // A failed row is released at once; a finished one goes to the autorelease pool and lives on
    // through the cell that adds it.
    if (!cell->initCell(size, index)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Ends the observation begun in initCell, so that no refresh reaches a destroyed row.
FreeGemCell::~FreeGemCell() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool FreeGemCell::initCell(const engine::Size& size, int index) {
    if (!engine::Node::init()) return false;
    // Registered for both kinds of row; addGem sorts out the one that has no watch button.
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(FreeGemCell::addGem), kRowRefresh,
                                                           nullptr);
    if (index == 0) {
        // The row is drawn lower than its cell, which leaves a gap between rows: a cell of 120
        // units gives a background of 110.
        _size = engine::Size(size.width, size.height - s(10));
        return createNodeOne();
    }
    _size = engine::Size(size.width, size.height - s(30));
    return createNodeTwo();
}

void FreeGemCell::readVideoState() {
    // A limit that is missing or unreadable is 0, so 0 >= 0 holds and the row shows the limit as
    // reached.
    _limitReached = watchedToday() >= FreeGems::dailyLimit();
    _channel = AdManager::getInstance()->checkStatus();
    _noVideo = _channel == AdsNone;
    // Stopped first in every case, so a refresh neither stacks a second poll nor leaves one
    // running. It starts again only below the daily limit, because updateAdStatus makes the button
    // usable without looking at the limit.
    unschedule(ENGINE_SEL_SCHEDULE(FreeGemCell::updateAdStatus));
    if (_noVideo && !_limitReached) schedule(ENGINE_SEL_SCHEDULE(FreeGemCell::updateAdStatus), kPoll);
}

bool FreeGemCell::createNodeOne() {
    _background = UiUtil::createShadowBg(kRowColour, _size, 0, s(6), s(6), s(6), s(6), s(4), true);
    if (_background == nullptr) return false;
    _background->setContentSize(_size);
    addChild(_background);
    setContentSize(_size);
    // Must run before the button is made, whose grey state comes from the two flags set here.
    readVideoState();

    _watch = button("TXT_BASE_WATCH", kWatchName);
    if (_watch == nullptr) return false;
    _watch->setPosition(_size.width - s(kButtonW) / 2 - s(kButtonRight), _size.height / 2);
    _watch->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) touchWatchCallback();
    });
    if (_limitReached || _noVideo) _watch->setGrayToTouch(true);
    _background->addChild(_watch);

    // The middle of the space left of the button, less a gap. At a width of 622 and a scale of 1,
    // the button's centre is 511 and its left edge 428, so x is (428 - 28) / 2 = 200.
    const float x = (_watch->getPositionX() - s(kButtonW) / 2 - s(kRewardGap)) / 2;
    if (engine::Node* reward = UiUtil::createGemsLable("icon_gems.png", FreeGems::gemsPerVideo(), false)) {
        reward->setName("reward");
        // Reward and caption share x and meet at half the row's height, the reward below and the
        // caption above.
        reward->setPosition(x, _size.height / 2 - reward->getContentSize().height / 2);
        _background->addChild(reward);
    }
    if (engine::Label* caption = plain(text("TXT_WATCH_T_VIDEO_REWARD"), 20, kDark)) {
        caption->setPosition(x, _size.height / 2 + caption->getContentSize().height * caption->getScaleY() / 2);
        _background->addChild(caption);
    }
    return true;
}

void FreeGemCell::updateAdStatus(float /*dt*/) {
    const AdsType channel = AdManager::getInstance()->checkStatus();
    // Nothing to play yet: the poll goes on and asks again in half a second.
    if (channel == AdsNone) return;
    // The channel is kept for the tap, which can then use it without asking again.
    _channel = channel;
    _noVideo = false;
    if (_watch != nullptr) {
        _watch->setGrayToTouch(false);
        _watch->setColor(kBlue);
    }
    // One found channel ends the poll; the next refresh decides whether a new one is needed.
    unschedule(ENGINE_SEL_SCHEDULE(FreeGemCell::updateAdStatus));
}

void FreeGemCell::touchWatchCallback() {
    // Tested before the missing video, so a player at the limit is told of the limit even when
    // there is no ad.
    if (_limitReached) {
        toastKey("TXT_WATCH_LIMIT_REACHED", kNotice);
        return;
    }
    if (_noVideo) {
        toastKey("TXT_NO_VIEWABLE_VIDEO", kNotice);
        return;
    }
    AdsType channel = static_cast<AdsType>(_channel);
    // A remembered channel is good for one start. It is cleared here, and when none is left the
    // ads side is asked afresh; if that gives none either, the tap ends in a toast and nothing is
    // counted.
    _channel = AdsNone;
    if (channel == AdsNone) channel = AdManager::getInstance()->checkStatus();
    if (channel == AdsNone) {
        toastKey("TXT_NO_VIEWABLE_VIDEO", kNoVideoNow);
        return;
    }
    AdManager::getInstance()->showAd(channel);
    // Lets FreeGems::addGem accept one result; without it the result would be ignored as unasked
    // for.
    ++videosShowing();
    if (_watch == nullptr || _background == nullptr) return;
    // The hidden button also keeps a second video from being started from this row while the first
    // is showing. addGem shows it again and finds the spinner by its tag.
    _watch->setVisible(false);
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinner)), engine::Vec2::ZERO)) {
        spinner->setPosition(_watch->getPosition());
        spinner->setTag(kSpinnerTag);
        _background->addChild(spinner);
    }
    // The counterpart is in FreeGems::addGem, which resumes the music after a watched and after a
    // skipped video.
    PetSoundManager::getInstance()->pauseBGMusic();
}

void FreeGemCell::addGem(engine::Ref* /*unused*/) {
    if (_background != nullptr) {
        while (engine::Node* spinner = _background->getChildByTag(kSpinnerTag)) spinner->removeFromParent();
    }
    // The invitation row gets the same notification but makes no watch button, so it stops here.
    if (_watch == nullptr) return;
    _watch->setVisible(true);
    // The flags must be fresh before the grey state is set: the video just credited may have been
    // the last one for today.
    readVideoState();
    _watch->setGrayToTouch(_limitReached || _noVideo);
}

bool FreeGemCell::createNodeTwo() {
    _background = UiUtil::createShadowBg(kRowColour, _size, 0, s(6), s(6), s(6), s(6), s(4), true);
    if (_background == nullptr) return false;
    _background->setContentSize(_size);
    addChild(_background);
    setContentSize(_size);

    ButtonNormal* share = button("TXT_BASE_SHARE", kShareName);
    ButtonNormal* receive = button("TXT_BASE_RECEIVE", kReceiveName);
    if (share == nullptr || receive == nullptr) return false;
    // Each button's centre is half a button and 20 units from the middle. At a width of 600 the
    // centres are 197 and 403, which leaves 40 units between the edges.
    share->setPosition(_size.width / 2 - s(kButtonW) / 2 - s(kInviteButtonGap), s(kInviteButtonY));
    receive->setPosition(_size.width / 2 + s(kButtonW) / 2 + s(kInviteButtonGap), s(kInviteButtonY));
    share->addTouchEndedListener([](engine::Ref*, TouchType type) {
        if (type != TouchReleased) return;
        // The code is read at the tap, not when the row is built, and goes into the text as
        // stored; only the label below shows it in capitals.
        const std::string code = myAccount != nullptr ? myAccount->getIncode() : std::string();
        const std::string shared = UiUtil::stringByReplacingOccurrencesOfString(
            UiUtil::getKeyForNumber("TXT_SNS_SHARE_TEXT", ScDataManager::getInstance()->getChid()), "<$1>", code.c_str());
        JniToAndroid::call_share(shared.c_str());
    });
    receive->addTouchEndedListener([](engine::Ref*, TouchType type) {
        if (type != TouchReleased) return;
        // The hook may be unset, and the tap then does nothing.
        if (const auto& open = seams().openInviteWindow) open();
    });
    _background->addChild(share);
    _background->addChild(receive);

    if (engine::Label* intro = plain(text("TXT_INVITE_FRIEND_INTRO"), 20, kDark, static_cast<int>(_size.width * 0.8f))) {
        intro->setPosition(_size.width / 2, _size.height - s(kIntroTop));
        _background->addChild(intro);
    }
    const std::string code = upperCode(myAccount != nullptr ? myAccount->getIncode() : std::string());
    engine::Label* codeLabel = plain(code, 22, kDark);
    if (codeLabel != nullptr) {
        codeLabel->setName(kCodeName);
        codeLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        // Right-aligned with the share button's right edge and one button height above its centre,
        // at 90 + 64 = 154 units.
        codeLabel->setPosition(share->getPositionX() + s(kButtonW) / 2, share->getPositionY() + s(kButtonH));
        _background->addChild(codeLabel);
        if (engine::Label* caption = plain(text("TXT_INVITATION_CODE"), 20, engine::Color3B::WHITE)) {
            caption->setAnchorPoint(engine::Vec2(1, 0.5f));
            // The caption ends 2 units before the code begins, so it is placed from the code's
            // drawn width and moves left for a longer code.
            caption->setPosition(codeLabel->getPositionX() - codeLabel->getContentSize().width * codeLabel->getScaleX() - s(2),
                                 codeLabel->getPositionY());
            _background->addChild(caption);
        }
    }
    return true;
}

// --- the window ----------------------------------------------------------------------------

int FreeGems::dailyLimit() { return number("GLOBAL_MAX_VIDEO_WATCH_TIME"); }
int FreeGems::gemsPerVideo() { return number("GLOBAL_FINISH_VIDEO_REWARD_NUMBER"); }

FreeGems* FreeGems::createFreeGems() {
    auto* window = new (std::nothrow) FreeGems();
    if (window == nullptr) return nullptr;
    if (!window->initWihtFree()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

FreeGems::~FreeGems() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool FreeGems::initWihtFree() {
    // A result still due from an earlier window is forgotten here, so it cannot be credited to
    // this one.
    videosShowing() = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(FreeGems::addGem), kVideoDone, nullptr);
    if (!initWindow(DataDef::middleNormalWindow, text("TXT_BASE_FREE_GEMS").c_str(), true)) return false;
    setName(kName);
    const engine::Size content = getWindowContentSize();
    _table = TableViewPet::create(this, engine::Size(content.width - s(16), content.height - s(80)));
    if (_table == nullptr) return false;
    _table->setTableDelegate(this);
    _table->setPosition(s(8), s(12));
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    // Added to the window before reloadData asks this object for sizes and cells.
    getContent()->addChild(_table);
    _table->reloadData();
    return true;
}

engine::Size FreeGems::tableCellSizeForIndex(TableViewPet* table, ssize_t index) {
    // tableCellAtIndex uses this same size to build the row, so a cell and its content cannot
    // drift apart.
    const float width = table != nullptr ? table->getViewSize().width : 0;
    return engine::Size(width - s(10), s(index == 0 ? 120 : 370));
}

engine::TableViewCell* FreeGems::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    if (table == nullptr || index < 0 || index > 1) return nullptr;
    // Each row holds its own video state, so a recycled cell is not refilled but made again.
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) cell->removeAllChildren();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    cell->setTag(static_cast<int>(index));
    if (FreeGemCell* row = FreeGemCell::createCell(tableCellSizeForIndex(table, index), static_cast<int>(index))) {
        row->setName("freeCell");
        row->setPosition(s(5), s(10));
        cell->addChild(row);
    }
    return cell;
}

void FreeGems::addGem(engine::Ref* skipped) {
    // A result repeated by the ads side, or for a video this window did not start, changes nothing.
    if (videosShowing() <= 0) {
        engine::log("free gems: a video result with no video showing ignored");
        return;
    }
    --videosShowing();
    // A null or differently typed object leaves `boxed` null and takes the skipped branch, so gems
    // are given only on an explicit "not skipped".
    const auto* boxed = dynamic_cast<const engine::Bool*>(skipped);
    // Anything but a boxed false counts as a skipped video.
    if (boxed != nullptr && !boxed->getValue()) {
        const int gems = gemsPerVideo();
        if (myAccount != nullptr) {
            // Balance, counter and animation change here at once, without waiting for an answer to
            // the message sent below.
            myAccount->setChangeResourceValue(kGems, gems);
            if (ZQUserCount* counts = myAccount->getUserCount()) counts->setSeeAdvTimes(counts->getSeeAdvTimes() + 1);
        }
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        ResAction::createAction({{kGems, gems}}, engine::Vec2(screen.width / 2, screen.height / 2));
        auto* message = new CMessage(kVideoRequest);
        message->Add(myAccount != nullptr ? myAccount->getUid() : 0);
        DispatchMessageManager::getInstance()->sendMessageNow(message, true);
    } else {
        toastKey("TXT_VIDEO_NOT_WATCH_OUT", kSkipped);
    }
    // Runs for both outcomes, since the music was paused when the video started.
    PetSoundManager::getInstance()->resumeBGMusic();
    // Comes last, because the video row compares the watch counter raised above with the limit:
    // with a limit of 5, the fifth video turns the button grey only if the counter already reads
    // 5.
    engine::NotificationCenter::getInstance()->postNotification(kRowRefresh);
}
