// MypetInfoCell: building, refilling and claiming.
#include "Features/Profile/MypetInfoCell.h"

#include "Features/Profile/TuJianParts.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AchievementManager.h"
#include "UI/ButtonNormal.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/ProgressSprite.h"
#include "UI/ResAction.h"
#include "UI/UiUtil.h"
#include "engine/render/Sprite.h"

namespace {

// Builds an achievement row once and refills it for later records. bind turns a record into a View
// plus the progress numbers _left and _right; createContent lays out the nodes, and setinfocell
// writes the changing values into them. Both createCell and updateCellByData go through bind
// first, because the later steps rely on its results. The nodes hang under one background node and
// are found again by tag or name. A release of the claim button reaches btnCallBack, which starts
// the gem flight and then tells the delegate.
constexpr int kGemId = 1001;
constexpr int kStarCount = 3;
constexpr int kTopZ = 4;
constexpr int kBarZ = 3;
constexpr const char* kGemIconName = "gemsSp";
constexpr const char* kGemCountName = "gemCount";
constexpr const char* kBarName = "prores";
constexpr const char* kBarTextName = "showLB";
constexpr const char* kEndName = "endLb";
constexpr const char* kStarFrame = "icon_ahivement_star.png";
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kBarText(102, 102, 102);
const engine::Color3B kEndText(153, 153, 153);
const engine::Color3B kBarColor(90, 170, 197);
const engine::Color3B kClaimColor(126, 210, 34);

using tujian::text;

engine::Label* label(const std::string& caption, const engine::Color3B& color) { return tujian::label(caption, 17, color); }

std::string progressText(int left, int right) { return std::to_string(left) + " /" + std::to_string(right); }

bool allReceived(const ZQUserAchievement* r) {
    return r->getReceive1() != 0 && r->getReceive2() != 0 && r->getReceive3() != 0;
}

}  // namespace

int MypetInfoCell::makeGemCount(const ZQUserAchievement* record, int stage) {
    const ZQAchievement* row = record != nullptr ? record->getAchievement() : nullptr;
    if (row == nullptr) return -1;
    switch (stage) {
        case 0: return row->getReward1();
        case 1: return row->getReward2();
        case 2: return row->getReward3();
        default: return -1;
    }
}

std::string MypetInfoCell::fillTarget(std::string intro, int target) {
    static const std::string kMark = "<$1>";
    const std::string value = std::to_string(target);
    // The search resumes behind the inserted digits, so inserted text is not scanned again and the
    // loop ends. With target 50, "Win <$1> of <$1>" becomes "Win 50 of 50".
    for (size_t at = intro.find(kMark); at != std::string::npos; at = intro.find(kMark, at + value.size())) {
        intro.replace(at, kMark.size(), value);
    }
    return intro;
}

// Needs _record bound to a record with a catalogue row, as nothing is checked here. _left is the
// count reached and _right the goal: a count of 3 in stage 1 with a second target of 10 gives 3
// and 10.
void MypetInfoCell::makeLeftAndRightNum(int stage) {
    const ZQAchievement* row = _record->getAchievement();
    _left = _record->getTarget();
    switch (stage) {
        case 0: _right = row->getTarget1(); break;
        case 1: _right = row->getTarget2(); break;
        case 2: _right = row->getTarget3(); break;
        case 3: _right = -1; break;
        default: break;
    }
}

// The check comes before the first assignment, so a refused record leaves the old binding and its
// numbers as they were.
bool MypetInfoCell::bind(ZQUserAchievement* record, View& view) {
    if (record == nullptr || record->getAchievement() == nullptr) return false;
    _record = record;
    const int stage = record->getShowIndex();
    // Must run before fillTarget, which puts the fresh _right into the description.
    makeLeftAndRightNum(stage);
    view.name = text(record->getAchievement()->getName());
    view.intro = fillTarget(text(record->getAchievement()->getIntro()), _right);
    view.stars = record->getStarCount();
    view.gems = makeGemCount(record, stage);
    view.claimable = record->isReceive();
    view.complete = allReceived(record);
    return true;
}

MypetInfoCell* MypetInfoCell::createCell(ZQUserAchievement* record) {
    auto* cell = new MypetInfoCell();
    // The cell still has just the reference from new here, so release destroys it together with
    // whatever createContent had already attached.
    if (!cell->init() || !cell->initCellByData(record)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool MypetInfoCell::initCellByData(ZQUserAchievement* record) {
    View view;
    return bind(record, view) && createContent(view);
}

// The parts are children of the background, not of the cell, so the lookup takes two steps.
// Callers must expect null.
engine::Node* MypetInfoCell::part(int tag) const {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    return bg != nullptr ? bg->getChildByTag(tag) : nullptr;
}

engine::Node* MypetInfoCell::part(const std::string& name) const {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    return bg != nullptr ? bg->getChildByName(name) : nullptr;
}

bool MypetInfoCell::createContent(const View& view) {
    engine::Node* bg = UiUtil::createShadowBg(engine::Color3B(241, 206, 141), engine::Size(s(729), s(120)), 1, s(7), s(8),
                                              s(5), s(8), s(4), true);
    LabelEx* name = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), view.name, s(17),
                                              engine::Color3B::WHITE);
    engine::Label* intro = label(view.intro, kDark);
    engine::Label* gems = label(std::to_string(view.gems), kDark);
    if (bg == nullptr || name == nullptr || intro == nullptr || gems == nullptr) return false;
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bg->setTag(kBackgroundTag);
    bg->setName(kBackgroundName);
    addChild(bg);
    const engine::Size size = bg->getContentSize();

    name->setAnchorPoint(engine::Vec2(0, 1));
    name->setPosition(s(21), size.height - s(18));
    name->setTag(kNameTag);
    bg->addChild(name);
    const float nameHeight = name->getBoundingBox().size.height;

    intro->setAnchorPoint(engine::Vec2(0, 1));
    const float scale = intro->getScale();
    // The wrap width counts in the label's own unscaled units, so the wanted width is divided by
    // the scale: at scale 0.5 the limit is s(880), which shows as s(440).
    intro->setMaxLineWidth(scale > 0 ? s(440) / scale : s(440));
    intro->setPosition(s(21), name->getPositionY() - nameHeight - s(7));
    intro->setTag(kIntroTag);
    bg->addChild(intro, kTopZ);

    // The icon is placed by its centre: a margin of 22 plus half its width of 24. The gem count
    // then ends 6 to the left of the icon, on the same line as the name.
    const engine::Vec2 iconAt(size.width - s(22) - s(12), name->getPositionY() - nameHeight / 2);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_gems.png")) {
        icon->setName(kGemIconName);
        ScaleFactor::setScaleNumber(icon, s(24), s(24));
        icon->setPosition(iconAt);
        bg->addChild(icon);
    }
    gems->setAnchorPoint(engine::Vec2(1, 0.5f));
    gems->setName(kGemCountName);
    gems->setTag(kGemCountTag);
    gems->setPosition(iconAt.x - s(12) - s(6), iconAt.y);
    bg->addChild(gems);

    // Offsets run leftwards from the right end of the gem count, so star 0 stands leftmost. The
    // middle star is upright and full size; the outer two tilt 15 degrees to opposite sides (345
    // is -15) and shrink to 0.8.
    const struct {
        float dx, y, rotation, shrink;
    } stars[kStarCount] = {{184, 97, 345, 0.8f}, {140, 100, 0, 1.f}, {96, 97, 15, 0.8f}};
    for (int k = 0; k < kStarCount; ++k) {
        GreySprite* star = GreySprite::createWithSpriteFrameName(kStarFrame, view.stars <= k);
        if (star == nullptr) continue;
        star->setPosition(gems->getPositionX() - s(stars[k].dx), s(stars[k].y));
        star->setRotation(stars[k].rotation);
        const float w = star->getContentSize().width;
        // Brings the frame to a width of s(48) whatever its own size, then shrinks it, to s(38.4)
        // for the outer stars. A zero width would divide by zero.
        if (w > 0) star->setScale(s(48) / w * stars[k].shrink);
        star->setTag(kFirstStarTag + k);
        bg->addChild(star, kTopZ);
    }

    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShape(0), ScDataManager::getInstance()->getButtonSize_138X47(),
                                                kClaimColor, text("TXT_BASE_RECEIVE1"), -1);
    if (button == nullptr) return false;
    button->setPosition(s(642), s(40));
    // The listener captures nothing and finds the row from the sender, so it holds no pointer to
    // the cell.
    button->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
        if (type != TouchReleased) return;
        if (auto* row = tujian::ownerOf<MypetInfoCell>(sender)) row->btnCallBack(sender);
    });
    button->setVisible(false);
    button->setTag(kButtonTag);
    bg->addChild(button, kTopZ);

    ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Rect(s(617), s(40), s(190), s(34)),
                                                               ProgressOriginLeft, kBarColor, false);
    if (bar == nullptr) return false;
    bar->setVisible(false);
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bar->setTag(kBarTag);
    bar->setName(kBarName);
    bg->addChild(bar, kBarZ);
    if (engine::Label* shown = label(progressText(_left, _right), kBarText)) {
        shown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        shown->setAlignment(engine::TextHAlignment::CENTER);
        shown->setName(kBarTextName);
        shown->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
        bar->addChild(shown);
    }
    // The first fill takes the same path as a refill, so the choice between button, bar and
    // completion text lives in one place.
    setinfocell(view);
    return true;
}

// Creates the text at first need and finds it by name afterwards, so a recycled row does not
// gather a second one. Adding half the button's width to its centre lines up their right edges.
void MypetInfoCell::showEndLabel() {
    engine::Node* bg = getChildByTag(kBackgroundTag);
    engine::Node* button = part(kButtonTag);
    if (bg == nullptr || button == nullptr) return;
    engine::Node* end = bg->getChildByName(kEndName);
    if (end == nullptr) {
        end = label(text("TXT_HAS_BEEN_COMPLETED"), kEndText);
        if (end == nullptr) return;
        end->setAnchorPoint(engine::Vec2(1, 0.5f));
        end->setPosition(button->getPositionX() + button->getContentSize().width / 2, button->getPositionY());
        end->setName(kEndName);
        bg->addChild(end);
    }
    end->setVisible(true);
}

void MypetInfoCell::setinfocell(const View& view) {
    if (auto* l = dynamic_cast<engine::Label*>(part(kNameTag))) l->setString(view.name);
    if (auto* l = dynamic_cast<engine::Label*>(part(kIntroTag))) l->setString(view.intro);
    if (auto* l = dynamic_cast<engine::Label*>(part(kGemCountTag))) l->setString(std::to_string(view.gems));
    for (int k = 0; k < kStarCount; ++k) {
        if (auto* star = dynamic_cast<GreySprite*>(part(kFirstStarTag + k))) star->setGray(k >= view.stars);
    }
    engine::Node* button = part(kButtonTag);
    auto* bar = dynamic_cast<ProgressSprite*>(part(kBarTag));
    // The state-dependent parts are hidden first, because a recycled row may have shown another
    // state. After that complete wins over claimable, and claimable over progress.
    if (button != nullptr) button->setVisible(false);
    if (bar != nullptr) bar->setVisible(false);
    if (engine::Node* end = part(kEndName)) end->setVisible(false);
    engine::Node* icon = part(kGemIconName);
    engine::Node* gems = part(kGemCountTag);
    if (view.complete) {
        showEndLabel();
        if (icon != nullptr) icon->setVisible(false);
        if (gems != nullptr) gems->setVisible(false);
        return;
    }
    if (icon != nullptr) icon->setVisible(true);
    if (gems != nullptr) gems->setVisible(true);
    if (view.claimable) {
        if (button != nullptr) button->setVisible(true);
        return;
    }
    if (bar == nullptr) return;
    bar->setVisible(true);
    // A zero goal would divide by zero and gives an empty bar instead. With 3 of 10 the bar gets
    // 0.3 and its text reads "3 /10".
    bar->setProgress(_right != 0 ? static_cast<float>(_left) / static_cast<float>(_right) : 0.f);
    if (auto* shown = bar->getChildByName<engine::Label*>(kBarTextName)) {
        shown->setString(progressText(_left, _right));
        shown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        shown->setAlignment(engine::TextHAlignment::CENTER);
    }
}

void MypetInfoCell::updateCellByData(ZQUserAchievement* record, bool) {
    View view;
    if (bind(record, view)) setinfocell(view);
}

void MypetInfoCell::btnCallBack(engine::Ref* sender) {
    if (_busy) return;
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr || getChildByName(kBackgroundName) == nullptr || _record == nullptr) return;
    _busy = true;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 top = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height));
    // Runs before the delegate is told, since the claim may move the record to another stage and
    // the amount is looked up by the current one.
    ResAction::createAction({{kGemId, makeGemCount(_record, _record->getShowIndex())}}, top);
    _busy = false;
    // Comes last, with _busy already cleared: the delegate may rebind this row, and nothing after
    // the call reads the row's state.
    if (_delegate != nullptr) _delegate->btnReceiveClickCallBack(this);
}
