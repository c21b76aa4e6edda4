// DownLoadUi: the invitation window's figure, reward row, main panel and visit button, and the reward list's reader.
#include "Guide/DownLoadUi.h"

#include <charconv>
#include <new>

#include <rapidjson/document.h>

#include "App/Bridges/PluginFlurryManager.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/BuildingManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kRewardsKey = "GLOBAL_FIRST_DOWNLOAD_ALL_PETS_REWARDS";
constexpr const char* kPartnerKey = "GLOBAL_NEWUSER_VISIT_UID";
constexpr const char* kFaceSuffix = "_face.ccbi";
constexpr const char* kSmile = "smile";
constexpr int kStageAfterTutorial = 101;

// Layout numbers, in reference-screen units.
constexpr float kRewardsSideMargin = 24.f;  // the panel is this much narrower than the content
constexpr float kRewardsHeight = 110.f;
constexpr float kRewardsBottom = 14.f;
constexpr float kRewardsHeadingBelowTop = 34.f;
constexpr float kRewardsHeadingFont = 18.f;
constexpr float kRewardRowY = 24.f;
constexpr float kRewardFont = 22.f;
constexpr float kIconAfterAmount = 7.f;
constexpr float kIconSide = 36.f;
// With a 36-wide icon this leaves a gap of 11 before the next amount.
constexpr float kNextRewardAfterIcon = 47.f;  // from the icon's left edge
const engine::Size kMainPanel(442.f, 360.f);
constexpr float kMainPanelRight = 12.f;
constexpr float kMainPanelTop = 58.f;
constexpr float kContentTextFont = 22.f;
constexpr float kContentTextWidth = 380.f;
constexpr float kFirstTextBelowTop = 32.f;
constexpr float kTextGap = 20.f;
constexpr float kNoteFont = 17.f;
constexpr float kNoteAboveBottom = 42.f;
const engine::Size kButton(166.f, 64.f);
// The button's lower edge; addMainPanel adds half the height to get the position, 75 + 32 = 107.
constexpr float kButtonBottom = 75.f;
constexpr float kPanelInset = 6.f;
constexpr float kPanelShadow = 4.f;

const engine::Color3B kRewardsColour(242, 207, 137);
const engine::Color3B kMainColour(90, 170, 197);
const engine::Color3B kDarkText(51, 51, 51);
const engine::Color3B kBlueText(61, 146, 173);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kButtonColour(126, 210, 34);

// The whole part must be the number, not just its start: "12x", " 12", "+5", the empty part and a
// value beyond int all give 0.
int toInt(const std::string& part) {
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

engine::Node* panel(const engine::Color3B& colour, const engine::Size& size) {
    const float inset = s(kPanelInset);
    return UiUtil::createShadowBg(colour, size, ShadowAllCorner, inset, inset, inset, inset, s(kPanelShadow), false);
}

// Bitmap text gets its size by scaling, which getContentSize leaves out, so the reward row needs
// this product to place what follows a label.
float shownWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

// Builds the window in two steps: initWindow has to come first, because Init gives up without the
// content node. Until autorelease the function holds the reference itself, so a failed step
// releases the window by hand and returns null. On success a caller that wants to keep it must
// retain it or add it to a parent.
DownLoadUi* DownLoadUi::createUi() {
    auto* window = new (std::nothrow) DownLoadUi();
    if (window == nullptr) return nullptr;
    const std::string title = text("TXT_NEWUSER_VISIT_TITLE");
    if (!window->initWindow(DataDef::middleNormalWindow, title.c_str(), false) || !window->Init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Each array element is a text "id,amount": ["3,10","7,x"] gives (3, 10) and (7, 0). addRewards
// takes first as the id of the icon and second as the number to show. An element of another shape
// is dropped by itself, while a text that is no JSON array gives an empty list.
std::vector<DownLoadUi::Reward> DownLoadUi::parseRewards(const std::string& json) {
    std::vector<Reward> out;
    rapidjson::Document doc;
    // Iterative: the text is downloaded, and hostile nesting must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const rapidjson::Value& element : doc.GetArray()) {
        if (!element.IsString() || element.GetStringLength() == 0) continue;
        std::vector<std::string> parts;
        split(std::string(element.GetString(), element.GetStringLength()), ",", parts);
        if (parts.size() != 2) continue;
        out.emplace_back(toInt(parts[0]), toInt(parts[1]));
    }
    return out;
}

// Checks the content node once for the three add methods, which use it without a test of their
// own. The figure, a reward or the button may be left out for lack of data, and the result is
// still true.
bool DownLoadUi::Init() {
    if (getContent() == nullptr) return false;
    addFigure();
    addRewards();
    addMainPanel();
    PluginFlurryManager::getInstance()->logEvent("Newuser_VisitUser_Show");
    return true;
}

// Follows a chain from the building kPersonBuilding to its ppid, on to the person and to the base
// name of the scene file. A broken link returns early, and the window opens without a figure.
void DownLoadUi::addFigure() {
    if (myAccount == nullptr) return;
    const BuildingManager* buildings = myAccount->getPBuildManager();
    const PeopleInfoManager* people = myAccount->getPPeopleInfoManager();
    const ZQBuilding* row = buildings != nullptr ? buildings->getBuildingForBuildingid(kPersonBuilding) : nullptr;
    const ZQPeopleInfo* person = row != nullptr && people != nullptr ? people->getPeopleInfoForPpid(row->getPpid())
                                                                    : nullptr;
    if (person == nullptr || person->getRsbase().empty()) return;
    _figure = createSceneFileNode(person->getRsbase() + kFaceSuffix);
    if (_figure == nullptr) return;
    _figure->setAnchorPoint(engine::Vec2::ZERO);
    _figure->setPosition(engine::Vec2::ZERO);
    _figure->setScale(ScaleFactor::getInstance()->scale);
    _figure->setName(kFigureName);
    getContent()->addChild(_figure);
    // dynamic_cast gives null for a missing object as well as for another type, so a figure
    // without a timeline is shown but no animation is started.
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(_figure->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(kSmile);
    }
}

void DownLoadUi::addRewards() {
    const engine::Size content = getContent()->getContentSize();
    _rewardsPanel = panel(kRewardsColour, engine::Size(content.width - s(kRewardsSideMargin), s(kRewardsHeight)));
    _rewardsPanel->setPosition((content.width - _rewardsPanel->getContentSize().width) / 2, s(kRewardsBottom));
    getContent()->addChild(_rewardsPanel);
    const engine::Size size = _rewardsPanel->getContentSize();

    engine::Label* heading = UiUtil::createWithBMFont(text("TXT_NEWUSER_VISIT_REWARDS"), kRewardsHeadingFont, kDarkText,
                                                      engine::TextHAlignment::CENTER);
    heading->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    heading->setPosition(size.width / 2, size.height - s(kRewardsHeadingBelowTop));
    _rewardsPanel->addChild(heading);

    _rewardRow = engine::Node::create();
    _rewardRow->setName(kRewardRowName);
    // x is where the next amount starts and width where the last icon ends, so the gap after the
    // last reward does not disturb the centring. With scale 1 and amounts 20 wide, the first icon
    // starts at 27, width is 63 and x is 74; a second reward makes width 137.
    float x = 0.f;
    float width = 0.f;
    for (const Reward& reward : parseRewards(ScDataManager::getInstance()->getGlobalValueByKey(kRewardsKey))) {
        const std::string icon = UiUtil::getResourceIconForId(reward.first);
        // Skipped before anything is placed, so a reward without an icon leaves no hole in the
        // row.
        if (icon.empty()) continue;
        engine::Label* amount = UiUtil::createWithBMFont(UiUtil::IntToSting(reward.second), kRewardFont, kDarkText,
                                                         engine::TextHAlignment::LEFT);
        amount->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        amount->setPosition(x, 0.f);
        _rewardRow->addChild(amount);
        const float iconLeft = x + shownWidth(amount) + s(kIconAfterAmount);
        // A missing frame drops only the picture; its space stays reserved, since width and x
        // advance either way.
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon)) {
            ScaleFactor::setScaleNumber(picture, s(kIconSide), s(kIconSide));
            picture->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            picture->setPosition(iconLeft, 0.f);
            _rewardRow->addChild(picture);
        }
        width = iconLeft + s(kIconSide);
        x = iconLeft + s(kNextRewardAfterIcon);
    }
    // The width is known only after the loop. Height 0 fits the children, whose anchors centre
    // them on the row's line.
    _rewardRow->setContentSize(engine::Size(width, 0.f));
    _rewardRow->setPosition((size.width - width) / 2, s(kRewardRowY));
    _rewardsPanel->addChild(_rewardRow);
}

void DownLoadUi::addMainPanel() {
    const engine::Size content = getContent()->getContentSize();
    const engine::Size size(s(kMainPanel.width), s(kMainPanel.height));
    _mainPanel = panel(kMainColour, size);
    // Placed by its lower left corner, hence its own width and height are subtracted: with scale 1
    // and a content 900 wide, x is 900 - 12 - 442 = 446.
    _mainPanel->setPosition(content.width - s(kMainPanelRight) - size.width,
                            content.height - s(kMainPanelTop) - size.height);
    getContent()->addChild(_mainPanel);

    const int width = static_cast<int>(s(kContentTextWidth));
    engine::Label* first = UiUtil::createWithBMFont(text("TXT_NEWUSER_VISIT_CONTENT1"), kContentTextFont, kBlueText,
                                                    engine::TextHAlignment::CENTER, width);
    first->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    first->setPosition(size.width / 2, size.height - s(kFirstTextBelowTop));
    _mainPanel->addChild(first);
    engine::Label* second = UiUtil::createWithBMFont(text("TXT_NEWUSER_VISIT_CONTENT2"), kContentTextFont, kDarkText,
                                                     engine::TextHAlignment::CENTER, width);
    second->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // Hangs below the first text's shown height, so a longer translation pushes it down: a top at
    // 328, 50 high, and a gap of 20 give 258.
    second->setPosition(size.width / 2,
                        first->getPositionY() - first->getContentSize().height * first->getScaleY() - s(kTextGap));
    _mainPanel->addChild(second);
    engine::Label* note = UiUtil::createWithBMFont(text("TXT_NEWUSER_VISIT_CONTENT3"), kNoteFont, kGreyText,
                                                   engine::TextHAlignment::CENTER);
    note->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    note->setPosition(size.width / 2, s(kNoteAboveBottom));
    _mainPanel->addChild(note);

    _visitButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                        kButtonColour, text("TXT_BASE_VISIT"), -1);
    if (_visitButton == nullptr) return;
    _visitButton->setPosition(size.width / 2, s(kButtonBottom) + s(kButton.height) / 2);
    // Only the release counts as a tap. The listener keeps a bare this, which relies on the button
    // living inside the window's own node tree.
    _visitButton->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) btnClickCallBack(sender);
    });
    _mainPanel->addChild(_visitButton);
}

// Calls setNewuser before posting, so observers of kVisitNotification run after the account has
// been told. Without an account that step is skipped, yet the visit is still announced.
void DownLoadUi::btnClickCallBack(engine::Ref* sender) {
    if (sender == nullptr || sender != _visitButton) return;
    if (myAccount != nullptr) myAccount->setNewuser(kStageAfterTutorial, true, true);
    const int uid = UiUtil::getGlobalValue(kPartnerKey);
    PluginFlurryManager::getInstance()->logEvent("Newuser_VisitUser_Tap");
    // The notification carries an object, so the number is boxed. A missing partner key makes it
    // 0, which is posted all the same.
    engine::NotificationCenter::getInstance()->postNotification(kVisitNotification, engine::Integer::create(uid));
}
