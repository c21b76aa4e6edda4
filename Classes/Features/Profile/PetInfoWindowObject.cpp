// PetInfoWindowObject: building and refilling a species page.
#include "Features/Profile/PetInfoWindowObject.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/PetCare/SceneFileButton.h"
#include "Features/Profile/PageUpdataView.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Profile/PetScrollView.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/GreySprite.h"
#include "UI/LabelEx.h"
#include "UI/PulldownMenu.h"
#include "UI/SceneFileFactory.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kDark{51, 51, 51};
const engine::Color3B kGrey{102, 102, 102};
const engine::Color3B kGain{61, 146, 172};
const engine::Color3B kGreen{126, 210, 34};
const engine::Color3B kPageCard{243, 156, 18};
const engine::Color3B kChosenPartner{242, 146, 41};
const engine::Color3B kLockedToast{242, 146, 40};

float winW() { return engine::Director::getInstance()->getWinSize().width; }
// Null while there is no account. Callers have to allow for that: the page then shows no partners
// and no evolution neighbours, and isHidden() counts high-star species as hidden.
PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }
const ZQPetInfo* infoOf(const ZQPetBreedInfo* form) { return form != nullptr ? form->getPetInfo() : nullptr; }
// A form's number and id, 0 for a form without its catalogue row.
int petnoOf(const ZQPetBreedInfo* form) {
    const ZQPetInfo* info = infoOf(form);
    return info != nullptr ? info->getPetno() : 0;
}
int piidOf(const ZQPetBreedInfo* form) {
    const ZQPetInfo* info = infoOf(form);
    return info != nullptr ? info->getPiid() : 0;
}

// Builds a left-aligned label placed by the given anchor. A positive width is in layout units and
// is scaled with s() here, so callers pass 394 and not s(394); 0 is handed on as 0.
engine::Label* label(const std::string& value, float size, const engine::Color3B& color, const engine::Vec2& anchor,
                     int width = 0) {
    engine::Label* l = UiUtil::createWithBMFont(value, size, color, engine::TextHAlignment::LEFT,
                                                width > 0 ? static_cast<int>(s(static_cast<float>(width))) : 0);
    l->setAnchorPoint(anchor);
    return l;
}

// The size as drawn, with the node's own scale applied. The absolute value keeps a mirrored node
// positive: a width of 100 at scale -0.5 counts as 50. The layout code uses this wherever it
// stacks one node against another.
engine::Size sizeOf(const engine::Node* n) {
    const engine::Size raw = n->getContentSize();
    return engine::Size(raw.width * std::abs(n->getScaleX()), raw.height * std::abs(n->getScaleY()));
}

struct Trait {
    const char* picture;
    const char* key;
};
// Picture and text key for a trait number. Numbers other than 1, 2 and 3 fall to the "none" pair,
// so an unknown trait still gets a picture name and a text.
Trait traitOf(int trait) {
    switch (trait) {
        case 1: return {"icon_element_water.png", "TXT_TRAIT_WATER"};
        case 2: return {"icon_element_fire.png", "TXT_TRAIT_FIRE"};
        case 3: return {"icon_element_soil.png", "TXT_TRAIT_WOOD"};
        default: return {"icon_element_none.png", "TXT_TRAIT_NONE"};
    }
}

// Locked only when the function record exists and its state is not 0. Without an account, a
// function manager or a record the kingdom counts as open.
bool kingdomLocked() {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    const ZQUserGameFunction* kingdom =
        functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOM") : nullptr;
    return kingdom != nullptr && kingdom->getState() != 0;
}

// Stretches a sprite frame to exactly w by h layout units. The two axes are scaled separately, so
// the picture's proportions are not kept: a 64 by 32 frame fitted to 32 by 32 gets s(32) / 64
// across and s(32) / 32 down. A frame with a zero side keeps its scale, which avoids a division by
// zero. Null when the frame cannot be made, so callers test the result.
engine::Sprite* fitted(const std::string& frame, float w, float h) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    const engine::Size raw = sprite->getContentSize();
    if (raw.width > 0 && raw.height > 0) {
        sprite->setScaleX(s(w) / raw.width);
        sprite->setScaleY(s(h) / raw.height);
    }
    return sprite;
}

}  // namespace

// Decides whether the page conceals a species: it has five stars or more and the player has none
// of it. With no manager to ask, such a species counts as hidden. Below five stars, or without a
// catalogue row, the answer is false. The name line, the main picture and the cards follow this
// one rule, so they change together.
bool PetInfoWindowObject::isHidden(const ZQPetBreedInfo* form) {
    const ZQPetInfo* info = infoOf(form);
    if (info == nullptr || info->getStar() < 5) return false;
    PetsManager* manager = pets();
    return manager == nullptr || manager->getMyPetBreedInfoForPiid(info->getPiid()).empty();
}

PetInfoWindowObject* PetInfoWindowObject::createWindowObject(ZQPetBreedInfo* form) {
    auto* page = new PetInfoWindowObject();
    if (!page->initWithObject(form)) {
        // release() drops the one reference held since construction and so runs the destructor,
        // which copes with a page whose form or picture was never set.
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

PetInfoWindowObject::~PetInfoWindowObject() {
    dropPicture();
    if (_form != nullptr) _form->release();
}

bool PetInfoWindowObject::initWithObject(ZQPetBreedInfo* form) {
    // A form without its catalogue row is refused here, and setinfocell() refuses it too. That
    // keeps infoOf(_form) non-null for the page's life, which nameLine() and the section builders
    // rely on when they use it unchecked.
    if (!init() || infoOf(form) == nullptr) return false;
    _form = form;
    _form->retain();
    _panel = UiUtil::createShadowBg(engine::Color3B{241, 206, 141}, engine::Size(s(555), s(426)), 2, 0, s(8), s(8),
                                    s(8), s(4), true);
    if (_panel == nullptr) return false;
    _panel->setPosition(ScaleFactor::getIphoneIpadPoint(engine::Vec2(22, 15)));
    _panel->setTag(kPanelTag);
    addChild(_panel);
    // These steps depend on what is already in place: the picture, the number and the sections
    // read _form, and the scroll view is added to _panel. upuataPoint() comes after them because
    // the sections have only a horizontal position until it runs.
    loadPicture();
    createScroviewbg();
    setshowNo();
    setContentSize(engine::Size(winW(), s(470)));
    upuataPoint(nullptr);

    _searchButton = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(58), s(52)),
                                                      kGreen, "icon_magnifying.png", true);
    if (_searchButton != nullptr) {
        _searchButton->setPosition(ScaleFactor::getIphoneIpadPoint(engine::Vec2(620, 40)));
        // The grey state is set once, when the page is built, and setinfocell() does not revisit
        // it. revtrapeButtonTouch() therefore asks again when the button is used.
        if (kingdomLocked()) _searchButton->setGrayToTouch(true);
        // The button is this page's child: it cannot outlive the page.
        _searchButton->addTouchEndedListener([this](engine::Ref*, TouchType type) {
            if (type == TouchType::TouchReleased) revtrapeButtonTouch();
        });
        addChild(_searchButton, 20);
    }
    return true;
}

// Takes the picture's texture out of the shared cache under the path noted by loadPicture(). The
// path is cleared afterwards, so a second call, or a call on a page that never had a picture, does
// nothing.
void PetInfoWindowObject::dropPicture() {
    if (_pictureTexture.empty()) return;
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(_pictureTexture);
    _pictureTexture.clear();
}

// Adds the species' picture and notes its texture path for dropPicture(). A missing photo name or
// scene file leaves the page without a picture and is no error. Any earlier picture has to be
// removed and dropped first, because this adds a new node and overwrites the noted path.
void PetInfoWindowObject::loadPicture() {
    const ZQPetInfo* info = infoOf(_form);
    if (info == nullptr || info->getRsphoto().empty()) return;
    engine::Node* picture = SceneFileFactory::createNode("res/all/ccbi/" + info->getRsphoto());
    if (picture == nullptr) return;
    picture->setTag(kPictureTag);
    picture->setScale(ScaleFactor::getInstance()->scale);
    picture->setPosition(engine::Vec2(winW(), 0));
    addChild(picture, 10);
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(picture->getUserObject())) {
        // The "list" animation is optional: a negative id means that this scene file has no such
        // sequence, and the picture then stays as loaded.
        if (timeline->getSequenceId("list") >= 0) timeline->runAnimationsForSequenceNamed("list");
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(picture->getChildByTag(kSpriteTag));
    if (sprite != nullptr && sprite->getTexture() != nullptr) _pictureTexture = sprite->getTexture()->getPath();
    if (sprite != nullptr && isHidden(_form)) {
        // A hidden species appears as a black shape at about half opacity (128 of 255), and the
        // scene file's own mark, if it has one, is switched on over it.
        sprite->setOpacity(128);
        sprite->setColor(engine::Color3B{0, 0, 0});
        if (engine::Node* mark = picture->getChildByTag(kHiddenMarkTag)) mark->setVisible(true);
    }
}

// Creates the number label on first use and afterwards only changes its text, so a refilled page
// keeps a single label. The anchor is the right lower corner, so longer numbers grow to the left
// and stay on the screen. Its order of 15 puts it above the picture at 10.
void PetInfoWindowObject::setshowNo() {
    const std::string value = "No." + std::to_string(petnoOf(_form));
    if (_number == nullptr) {
        _number = label(value, 30, kWhite, engine::Vec2(1, 0));
        _number->setPosition(engine::Vec2(winW() - s(4), s(5)));
        _number->setTag(kNumberTag);
        addChild(_number, 15);
    } else {
        _number->setString(value);
    }
}

// Refills this page for another form, keeping the panel, the number label and the search button. A
// form without a catalogue row is ignored and the old content stays.
void PetInfoWindowObject::setinfocell(ZQPetBreedInfo* form, int /*unused*/) {
    if (infoOf(form) == nullptr) return;
    // The new form is retained before the old one is released, so passing the form already shown
    // cannot destroy it in between.
    form->retain();
    if (_form != nullptr) _form->release();
    _form = form;
    // The old node goes first, then its texture leaves the cache, and only then is the new picture
    // loaded. Loading earlier would overwrite the path that dropPicture() still needs.
    if (engine::Node* old = getChildByTag(kPictureTag)) old->removeFromParent();
    dropPicture();
    loadPicture();
    setshowNo();
    if (engine::Node* old = _panel->getChildByTag(kScrollTag)) old->removeFromParent();
    // Removing the scroll view took the sections, the love layer and the combination row with it.
    // These members still point at them, so they are reset before createScroviewbg() fills them
    // again; otherwise upuataPoint() would walk over old sections, and petButtonClickBack() would
    // remove a combination row that is gone.
    _combination = nullptr;
    _loveLayer = nullptr;
    _sections.clear();
    _cardForms.clear();
    createScroviewbg();
    upuataPoint(nullptr);
}

void PetInfoWindowObject::setRevtrapeButtonVisible(bool visible) {
    if (_searchButton != nullptr) _searchButton->setVisible(visible);
}

// Looked up by tag each time instead of being kept in a member, so there is no pointer to go stale
// when setinfocell() replaces the view. Null when no view could be created, which upuataPoint()
// checks.
PetScrollView* PetInfoWindowObject::getScrollView() const {
    return dynamic_cast<PetScrollView*>(_panel->getChildByTag(kScrollTag));
}

void PetInfoWindowObject::createScroviewbg() {
    engine::Node* content = createScroviewContent();
    PetScrollView* view = PetScrollView::create(engine::Size(s(540), s(kViewHeight)), content);
    if (view == nullptr) return;
    view->setDirection(ScrollViewPet::kDirectionVertical);
    view->setPosition(ScaleFactor::getIphoneIpadPoint(engine::Vec2(0, 12)));
    view->setAnchorPoint(engine::Vec2::ZERO);
    view->setTag(kScrollTag);
    // Touch stays off until upuataPoint() has measured the open sections and decided whether there
    // is anything to scroll.
    view->setTouchEnabled(false);
    // Puts the content's top at the view's top, as the offset is that of the lower edge: a view of
    // 400 with a content of 414 starts at -14.
    view->setContentOffset(engine::Vec2(0, view->getViewSize().height - content->getContentSize().height));
    _panel->addChild(view, 12);
}

// Builds the five foldable sections by running one member function for each title. The table's
// order is the order on the page, since upuataPoint() stacks _sections from the top down. A
// section that cannot be created is skipped together with its body. The heights are provisional
// here; upuataPoint() sets the real ones.
engine::Node* PetInfoWindowObject::createScroviewContent() {
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(s(200), s(414)));
    const std::pair<const char*, engine::Node* (PetInfoWindowObject::*)()> parts[] = {
        {"TXT_PET_BASIC_INFORMATION", &PetInfoWindowObject::createBasic},
        {"TXT_BASE_SKILL", &PetInfoWindowObject::createSkill},
        {"TXT_HOW_TO_TAME", &PetInfoWindowObject::createInfo},
        {"TXT_BASE_EVOLVE", &PetInfoWindowObject::createvolve},
        {"TXT_BASE_LOVE", &PetInfoWindowObject::crearteLove}};
    for (const auto& [title, build] : parts) {
        PulldownMenu* section = PulldownMenu::createPulldownMenu(MenuTypeSection, text(title),
                                                                 engine::Size(s(207), s(36)));
        if (section == nullptr) continue;
        section->setAnchorPoint(engine::Vec2(0, 1));
        section->setPositionX(s(20));
        section->addchild((this->*build)());
        section->removeButtonLister();
        if (!section->getIsOpen()) section->setOpenCallback(false);
        content->addChild(section);
        _sections.push_back(section);
    }
    return content;
}

// Lays the sections out again from what is open now: it adds up the visible bodies, switches
// scrolling on or off, resizes the content and stacks the sections from the top. It has to run
// after each build of the scroll view. The argument is not used.
void PetInfoWindowObject::upuataPoint(engine::Ref* /*unused*/) {
    PetScrollView* view = getScrollView();
    if (view == nullptr) return;
    float a = 0;
    for (PulldownMenu* section : _sections) {
        engine::Node* body = section->getListContainer();
        if (body != nullptr && body->isVisible()) a += body->getContentSize().height;
    }
    // Only visible bodies count in a, so with everything folded the sum falls to the fixed part,
    // and dragging is allowed just when the estimate is taller than the view.
    const bool scrolls = a * ScaleFactor::getInstance()->scale + s(220) > view->getViewSize().height;
    view->setScrolling(scrolls);
    view->setTouchEnabled(scrolls, true);
    engine::Node* content = view->getContainer();
    // The old height has to be read before the content is resized, because the offset correction
    // below is made from the difference.
    const float before = content->getContentSize().height;
    const float height = s(266) + a;
    view->setContentSize(engine::Size(s(200), height));
    const engine::Vec2 offset = view->getContentOffset();
    // Moves the lower edge down by the growth, so the top edge stays where the player sees it.
    // With a height of 300 at offset 100 the top is at 400; after growing to 500 the offset
    // becomes -100 and the top is still at 400.
    view->setContentOffset(engine::Vec2(offset.x, offset.y - (height - before)));
    float y = height - s(53);
    for (PulldownMenu* section : _sections) {
        section->setPositionY(y);
        engine::Node* body = section->getListContainer();
        const float bodyHeight = body != nullptr && body->isVisible() ? body->getContentSize().height : 0;
        // The next section starts below this one's header, its open body and a gap of s(53). In
        // layout units a header of 36 with a body of 100 moves the next one down by 189, and a
        // folded one by 89.
        y -= sizeOf(section).height + bodyHeight + s(53);
    }
}

// The species' name with its trait in brackets, used by the basic, evolution and love sections. A
// hidden species gives kHiddenName in place of its name, but its trait is still shown. Needs a
// form with a catalogue row.
std::string PetInfoWindowObject::nameLine() const {
    const ZQPetInfo* info = infoOf(_form);
    const std::string name = isHidden(_form) ? kHiddenName : text(info->getName());
    return name + " (" + text(traitOf(info->getTrait()).key) + ")";
}

// Builds the first section's body: trait picture and name on one line, the stars below it, then a
// table of values. Positions are measured down from the body's top edge, h, because y grows
// upwards.
engine::Node* PetInfoWindowObject::createBasic() {
    const ZQPetInfo* info = infoOf(_form);
    engine::Node* layer = engine::Node::create();
    const float h = s(280);
    layer->setContentSize(engine::Size(s(500), h));
    if (info == nullptr) return layer;
    if (engine::Sprite* element = fitted(traitOf(info->getTrait()).picture, 32, 32)) {
        element->setAnchorPoint(engine::Vec2(0.5f, 1));
        element->setPosition(engine::Vec2(s(26), h - s(98)));
        layer->addChild(element);
    }
    engine::Label* name = label(nameLine(), 20, kWhite, engine::Vec2(0, 1));
    name->setName("name");
    name->setPosition(engine::Vec2(s(46), h - s(102)));
    layer->addChild(name);
    const float starTop = name->getPositionY() - sizeOf(name).height - s(12);
    for (int i = 0; i < info->getStar(); ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("icon_star.png");
        // Each star uses the same frame, so if one cannot be made the rest would fail as well and
        // the loop ends.
        if (star == nullptr) break;
        if (star->getContentSize().width > 0) star->setScale(s(32) / star->getContentSize().width);
        star->setAnchorPoint(engine::Vec2(0, 1));
        // Stars are 32 wide with gaps of 10, so in layout units their left edges lie at 46, 88,
        // 130 and so on.
        star->setPosition(engine::Vec2(s(46) + i * (s(32) + s(10)), starTop));
        layer->addChild(star);
    }
    const std::string className = _form->getPetsClass() != nullptr ? text(_form->getPetsClass()->getName()) : "";
    const std::string per = " " + text("TXT_BASE_PER_LEVEL");
    // One table line: the caption's text key, the value, the step down from the line before it,
    // and the gain per level. An empty gain means that no third column is drawn.
    struct Row {
        const char* key;
        std::string value;
        float distance;
        std::string gain;
    };
    const Row rows[] = {
        {"TXT_BASE_TYPE", className, 77, ""},
        {"TXT_BASE_ADEPT", text(info->getExcel() != 0 ? "TXT_BASE_WORK" : "TXT_BASE_BATTLE"), 29, ""},
        {"TXT_BASE_MAX_LEVEL", "Lv." + std::to_string(info->getMaxlevel()), 27, ""},
        {"TXT_BASE_DAMAGE", UiUtil::getStrRemoveZero(_form->getAttack(), 1), 28,
         "+ " + UiUtil::getStrRemoveZero(_form->getNextAttack(), 1) + per},
        {"TXT_BASE_HEALTH", std::to_string(_form->getHealth()), 28, "+ " + std::to_string(_form->getNextHealth()) + per},
        {"TXT_ATTACK_SPEED",
         UiUtil::getStrRemoveZero(_form->getAttackwait(), 2) + " /" + text("TXT_BASE_TIME_SECONDS1"), 27, ""},
        {"TXT_BASE_WORK", std::to_string(info->getWork()), 28, ""}};
    // The distances add up from the name's top edge and not from the stars: the type line is 77
    // below the name and the next one 77 + 29 = 106 below it. Inserting a row or changing one
    // distance moves all the rows after it.
    float y = name->getPositionY();
    for (const Row& row : rows) {
        y -= s(row.distance);
        engine::Label* key = label(text(row.key), 17, kWhite, engine::Vec2(0, 1));
        key->setPosition(engine::Vec2(s(46), y));
        layer->addChild(key);
        engine::Label* value = label(row.value, 17, kDark, engine::Vec2(1, 1));
        value->setPosition(engine::Vec2(s(329), y));
        // Labels are named after their text key, with "+" added for the gain, so that a value can
        // be found by name. Values end at s(329), and gains start s(17) to the right of that.
        value->setName(row.key);
        layer->addChild(value);
        if (!row.gain.empty()) {
            engine::Label* gain = label(row.gain, 17, kGain, engine::Vec2(0, 1));
            gain->setPosition(engine::Vec2(s(329) + s(17), y));
            gain->setName(std::string(row.key) + "+");
            layer->addChild(gain);
        }
    }
    return layer;
}

// Skill icon on the left, wrapped description and cooldown on the right. A form without a skill
// gives an empty body. A missing icon counts as zero size, so the text moves left into its place.
engine::Node* PetInfoWindowObject::createSkill() {
    engine::Node* layer = engine::Node::create();
    const ZQPetSkill* skill = _form->getPetSkill();
    if (skill == nullptr) return layer;
    SceneFileButton* icon = SceneFileButton::create(skill->getIcon(), true);
    const engine::Size iconSize = icon != nullptr ? sizeOf(icon) : engine::Size::ZERO;
    const std::string description = UiUtil::getSkillInfo(piidOf(_form)) + "\n" +
                                    text("TXT_SKILL_COOLDOWN") + ": " +
                                    UiUtil::getStrRemoveZero(static_cast<float>(skill->getCooldown() / 1000), 2) +
                                    text("TXT_BASE_TIME_SECONDS1");
    engine::Label* info = label(description, 17, kGrey, engine::Vec2(0, 0.5f), 394);
    info->setName("skill");
    // The taller of icon and text sets the height, plus 8 that stays free at the top: with a text
    // of 90 and an icon of 60 the body is 98, the common centre is 98 / 2 - 4 = 45, and the text
    // fills 0 to 90.
    const float h = std::max(iconSize.height, sizeOf(info).height) + s(8);
    layer->setContentSize(engine::Size(s(500), h));
    const engine::Vec2 iconAt(s(43) + iconSize.width / 2, h / 2 - s(4));
    if (icon != nullptr) {
        icon->setPosition(iconAt);
        layer->addChild(icon);
    }
    info->setPosition(engine::Vec2(iconAt.x + iconSize.width / 2 + s(4), iconAt.y));
    layer->addChild(info);
    return layer;
}

engine::Node* PetInfoWindowObject::createInfo() {
    engine::Node* layer = engine::Node::create();
    const ZQPetInfo* info = infoOf(_form);
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(info->getTameiiid()) : nullptr;
    // Checked before the taming flag, so a form whose item has no catalogue row gets an empty body
    // whatever its flag says.
    if (item == nullptr) return layer;
    // A value of 1 selects the "can not tame" text, the opposite of what the getter's name
    // suggests.
    if (info->getCantame() == 1) {
        layer->setContentSize(engine::Size(s(500), s(50)));
        engine::Label* l = label(text("TXT_PET_CAN_NOT_TAME"), 17, engine::Color3B{173, 51, 51}, engine::Vec2(0, 0.5f), 440);
        l->setPosition(engine::Vec2(s(43), s(25)));
        l->setName("tame");
        layer->addChild(l);
        return layer;
    }
    const float h = s(116);
    layer->setContentSize(engine::Size(s(500), h));
    engine::Label* head = label(text("TXT_BASE_BEST_LOVE") + ":", 17, kWhite, engine::Vec2(0, 1));
    head->setPosition(engine::Vec2(s(43), h - s(6)));
    layer->addChild(head);
    const float iconY = head->getPositionY() - s(40);
    if (engine::Sprite* icon = fitted(item->getIcon(), 32, 32)) {
        icon->setAnchorPoint(engine::Vec2(0, 0.5f));
        icon->setPosition(engine::Vec2(s(43), iconY));
        layer->addChild(icon);
    }
    engine::Label* name = label(text(item->getName()), 17, kDark, engine::Vec2(0, 0.5f));
    name->setPosition(engine::Vec2(s(83), iconY));
    layer->addChild(name);
    engine::Label* value = label(std::to_string(info->getTamevalue()), 17, engine::Color3B{61, 146, 173}, engine::Vec2(0, 0.5f));
    value->setPosition(engine::Vec2(name->getPositionX() + sizeOf(name).width + s(10), iconY));
    layer->addChild(value);
    std::string tips = text("TXT_PET_TAME_TIPS");
    const std::string mark = "<$1>";
    // Replaces the first "<$1>" of the translated text with the heart maximum, so 5 is written
    // where the mark stood. A translation without the mark is shown unchanged.
    if (const size_t at = tips.find(mark); at != std::string::npos) tips.replace(at, mark.size(), std::to_string(info->getHeartmax()));
    engine::Label* l = label(tips, 17, kGrey, engine::Vec2(0, 0.5f), 440);
    l->setPosition(engine::Vec2(s(43), head->getPositionY() - s(90)));
    l->setName("tame");
    layer->addChild(l);
    return layer;
}

// The common builder for cards in the evolution and combination rows: stars, the page's own tint
// on request, and a blackened picture for a hidden species. Null for a form without a catalogue
// row or when the button cannot be made. It adds no touch listener and no parent; the caller does
// both. The form stays listed in _cardForms until setinfocell() clears it.
TameButton* PetInfoWindowObject::card(ZQPetBreedInfo* form, bool ofPage) {
    const ZQPetInfo* info = infoOf(form);
    if (info == nullptr) return nullptr;
    TameButton* button = TameButton::createTameButton(info->getRsicon(), info->getTrait(), 0);
    if (button == nullptr) return nullptr;
    button->createStart(info->getStar());
    button->setSwallowTouchbutton(false);
    button->setTag(info->getPetno());
    if (ofPage) button->setColor(kPageCard);
    if (isHidden(form) && button->getPicture() != nullptr) button->getPicture()->setBlack(true);
    _cardForms.pushBack(form);
    return button;
}

// Collects the forms around this one, sorts them by number and makes one "from, to" row for each
// form that evolves further. Take 1 to 2 to 3, numbered in that order and within the step limits:
// page 2 collects 1, 3 and itself, page 3 collects 2 and 1, and both show the rows 1 to 2 and 2 to
// 3.
engine::Node* PetInfoWindowObject::createvolve() {
    engine::Node* layer = engine::Node::create();
    PetsManager* manager = pets();
    const ZQPetInfo* own = infoOf(_form);
    if (own == nullptr) return layer;
    std::vector<ZQPetBreedInfo*> chain;
    // Species already visited, starting with this page's own. Both walks stop when an id cannot be
    // inserted, so a loop in the tables ends the walk and no neighbour is collected twice.
    std::set<int> seen{own->getPiid()};
    if (manager != nullptr) {
        int piid = own->getPrepiid();
        for (int step = 0; step < kEvolveBackSteps && piid > 0 && seen.insert(piid).second; ++step) {
            ZQPetBreedInfo* earlier = manager->getPetBreedInfoForPiid(piid);
            if (infoOf(earlier) == nullptr) break;
            chain.push_back(earlier);
            piid = earlier->getPetInfo()->getPrepiid();
        }
        piid = own->getNextpiid();
        for (int step = 0; step < kEvolveForwardSteps && piid > 0 && seen.insert(piid).second; ++step) {
            ZQPetBreedInfo* later = manager->getPetBreedInfoForPiid(piid);
            if (infoOf(later) == nullptr) break;
            chain.push_back(later);
            piid = later->getPetInfo()->getNextpiid();
        }
    }
    // The tables mark "none" with 0 or -1.
    if (own->getNextpiid() > 0) chain.push_back(_form);
    std::stable_sort(chain.begin(), chain.end(), [](const ZQPetBreedInfo* a, const ZQPetBreedInfo* b) {
        return a->getPetInfo()->getPetno() < b->getPetInfo()->getPetno();
    });
    std::vector<engine::Node*> rows;
    for (ZQPetBreedInfo* form : chain) {
        // The last stage has no row of its own; it appears as the right card of the stage before
        // it.
        if (form->getPetInfo()->getNextpiid() <= 0) continue;
        if (engine::Node* row = createBaselayer(form)) rows.push_back(row);
    }
    if (rows.empty()) {
        engine::Label* none = label(text("TXT_PET_INFO_CAN_NOT_EVOLVE"), 17, kGrey, engine::Vec2(0, 1));
        none->setName("evolve");
        const float h = sizeOf(none).height + s(20);
        layer->setContentSize(engine::Size(s(500), h));
        none->setPosition(engine::Vec2(s(43), h - s(10)));
        layer->addChild(none);
        return layer;
    }
    // Before scaling, each row takes 150 and the header part 33, so two rows make a body of 333.
    const float h = rows.size() * s(150) + s(33);
    layer->setContentSize(engine::Size(s(500), h));
    engine::Label* header = label(nameLine(), 17, kWhite, engine::Vec2(0, 1));
    header->setName("evolve");
    header->setPosition(engine::Vec2(s(43), h - s(10)));
    layer->addChild(header);
    for (size_t i = 0; i < rows.size(); ++i) {
        const float k = static_cast<float>(i + 1);
        // The factor k counts the row itself as well, because a row is placed by its lower edge:
        // the first lies one gap and one row height below the header, the second two of each.
        rows[i]->setPosition(engine::Vec2(s(43), h - s(10) - sizeOf(header).height - s(20) * k - k * rows[i]->getContentSize().height));
        layer->addChild(rows[i]);
    }
    return layer;
}

// One evolution step: this form's card, the level and the item it takes, then an arrow and the
// next form's card. Null without a first card, and createvolve() leaves such a row out. If the
// next form is unknown, the row keeps its left part only.
engine::Node* PetInfoWindowObject::createBaselayer(ZQPetBreedInfo* form) {
    PetsManager* manager = pets();
    ZQPetBreedInfo* next = manager != nullptr ? manager->getPetBreedInfoForPiid(form->getPetInfo()->getNextpiid()) : nullptr;
    const int ownNo = petnoOf(_form);
    TameButton* first = card(form, form->getPetInfo()->getPetno() == ownNo);
    if (first == nullptr) return nullptr;
    engine::Node* row = engine::Node::create();
    const engine::Size cardSize = sizeOf(first);
    engine::Label* firstNo = label("No." + std::to_string(form->getPetInfo()->getPetno()), 17, kGrey, engine::Vec2(0.5f, 0));
    const float h = cardSize.height + sizeOf(firstNo).height + s(8);
    row->setContentSize(engine::Size(400, h));
    // The listeners keep the number and not the form pointer, so a touch does not depend on how
    // long the form object lives.
    const int target = form->getPetInfo()->getPetno();
    // The card is the page's grandchild: it goes with the page.
    first->addTouchEndedListener([this, target](engine::Ref*, TouchType type) {
        if (type == TouchType::TouchReleased) jumpTo(target, false);
    });
    first->setPosition(engine::Vec2(cardSize.width / 2, h - cardSize.height / 2));
    row->addChild(first);
    firstNo->setTag(kCardNumberTag);
    firstNo->setPosition(engine::Vec2(first->getPositionX(), 0));
    row->addChild(firstNo);
    engine::Label* level = label("Lv." + std::to_string(form->getPetInfo()->getMaxlevel()), 17, kDark, engine::Vec2(0.5f, 1));
    level->setPosition(engine::Vec2(cardSize.width + s(82) + sizeOf(level).width / 2, h));
    row->addChild(level);
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const int iiid = form->getPetInfo()->getEvolveiiid();
    // The cost is shown only for an item id that the item catalogue knows; otherwise the place
    // under the level stays empty.
    if (items != nullptr && items->getItemInfoForIiid(iiid) != nullptr) {
        if (ImageAndNumNode* need = ImageAndNumNode::create(iiid, form->getPetInfo()->getEvolvevalue())) {
            need->setPosition(engine::Vec2(level->getPositionX(), h - s(64)));
            row->addChild(need);
        }
    }
    if (infoOf(next) != nullptr) {
        if (TameButton* second = card(next, next->getPetInfo()->getPetno() == ownNo)) {
            const float x = cardSize.width + s(232) + sizeOf(second).width / 2;
            second->setPosition(engine::Vec2(x, first->getPositionY()));
            const int nextNo = next->getPetInfo()->getPetno();
            second->addTouchEndedListener([this, nextNo](engine::Ref*, TouchType type) {
                if (type == TouchType::TouchReleased) jumpTo(nextNo, false);
            });
            row->addChild(second);
            engine::Label* no = label("No." + std::to_string(nextNo), 17, kGrey, engine::Vec2(0.5f, 0));
            no->setTag(kCardNumberTag);
            no->setPosition(engine::Vec2(x, 0));
            row->addChild(no);
            if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("button_style_triangle_right_small.png")) {
                arrow->setColor(kGreen);
                const engine::Size raw = arrow->getContentSize();
                if (raw.width > 0 && raw.height > 0) arrow->setScale(s(32) / std::max(raw.width, raw.height));
                // The second card's half width cancels out here, since x already contains it: the
                // arrow's centre is always cardSize.width + s(232) - s(25), however wide that card
                // is.
                arrow->setPosition(engine::Vec2(x - sizeOf(second).width / 2 - s(25), s(70)));
                row->addChild(arrow);
            }
        }
    }
    return row;
}

// Builds the love section: this form with its level and price, a heart, the list of partners, and
// at the bottom the combination with the chosen partner. Without partners it returns a short text
// and leaves _loveLayer null, which makes petButtonClickBack() do nothing.
engine::Node* PetInfoWindowObject::crearteLove() {
    engine::Node* layer = engine::Node::create();
    PetsManager* manager = pets();
    const ZQPetInfo* own = infoOf(_form);
    const std::vector<ZQPetBreedInfo*> partners =
        manager != nullptr ? manager->getLovePetBreedInfoListForPiid(own->getPiid()) : std::vector<ZQPetBreedInfo*>{};
    if (partners.empty()) {
        engine::Label* none = label(text("TXT_PET_CAN_NOT_LOVE"), 17, kGrey, engine::Vec2(0, 1), 466);
        none->setName("love");
        const float h = sizeOf(none).height + s(14);
        layer->setContentSize(engine::Size(s(500), h));
        none->setPosition(engine::Vec2(s(43), h - s(10)));
        layer->addChild(none);
        return layer;
    }
    const float h = s(506);
    layer->setContentSize(engine::Size(s(500), h));
    // Has to be set before petButtonClickBack() is called at the end, because that is where the
    // combination row is attached.
    _loveLayer = layer;
    engine::Label* header = label(nameLine(), 17, kWhite, engine::Vec2(0, 1));
    header->setName("love");
    const float hy = h - s(5);
    header->setPosition(engine::Vec2(s(43), hy));
    layer->addChild(header);
    float cardX = s(43);
    // Built directly and not through card(): this card gets no page tint, no blackened picture and
    // no touch listener. If it cannot be made, the heart falls back to x = s(43).
    if (TameButton* mine = TameButton::createTameButton(own->getRsicon(), own->getTrait(), 0)) {
        mine->createStart(own->getStar());
        const engine::Size size = sizeOf(mine);
        cardX = s(43) + size.width / 2;
        mine->setPosition(engine::Vec2(cardX, hy - s(32) - size.height / 2));
        layer->addChild(mine);
        const int level = _form->getPetsBreed() != nullptr ? _form->getPetsBreed()->getLovelevel() : 0;
        engine::Label* lv = label("Lv." + std::to_string(level), 17, kDark, engine::Vec2(0.5f, 1));
        lv->setPosition(engine::Vec2(cardX + size.width / 2 + s(100), hy - s(34)));
        layer->addChild(lv);
        const ZQPetsLove* love = _form->getPetLove();
        ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
        if (love != nullptr && items != nullptr && items->getItemInfoForIiid(love->getPaymode()) != nullptr) {
            if (ImageAndNumNode* cost = ImageAndNumNode::create(love->getPaymode(), love->getPrice())) {
                cost->setPosition(engine::Vec2(lv->getPositionX(), hy - s(90)));
                layer->addChild(cost);
            }
        }
    }
    // The same lower edge as the heart gives when its frame exists, so the list below does not
    // move if it is missing. In layout units the header is at 501, the heart's top at 356 and this
    // edge at 324.
    float loveBottom = hy - s(145) - s(32);
    if (engine::Sprite* heart = fitted("icon_love.png", 32, 32)) {
        heart->setAnchorPoint(engine::Vec2(0.5f, 1));
        heart->setPosition(engine::Vec2(cardX, hy - s(145)));
        layer->addChild(heart);
        loveBottom = heart->getPositionY() - sizeOf(heart).height;
    }
    if (PetButtonScUi* list = PetButtonScUi::createUi(engine::Size(s(475), s(139)), partners)) {
        // The list is 139 high, so a step of 147 leaves 8 under the heart: 324 - 147 = 177. The
        // arrow's centre is then 177 - 12 - 16 = 149, and it spans 133 to 165, just above the
        // combination row, which is 127 high and stands at the bottom.
        const float listY = loveBottom - s(147);
        list->setPosition(engine::Vec2(s(43), listY));
        list->delegate = this;
        layer->addChild(list);
        if (TameButton* first = list->getTameButtonForPiid(partners.front()->getPetInfo()->getPiid())) {
            first->setColor(kChosenPartner);
            first->selectedSperite(true);
        }
        if (engine::Sprite* arrow = fitted("button_style_triangle_down_small.png", 64, 32)) {
            arrow->setColor(kGreen);
            arrow->setPosition(engine::Vec2(layer->getContentSize().width / 2 + s(20), listY - s(12) - s(16)));
            layer->addChild(arrow);
        }
    }
    // Shows the first partner's combination at once, matching the card marked as chosen in the
    // list.
    petButtonClickBack(partners.front());
    return layer;
}

// Called by the partner list on a pick, and once by crearteLove(). It replaces the combination row
// with up to three cards: this form, the pair's offspring if one is known, and the partner.
// Without a love layer, or for a partner with no catalogue row, the present row stays.
void PetInfoWindowObject::petButtonClickBack(ZQPetBreedInfo* partner) {
    if (_loveLayer == nullptr || infoOf(partner) == nullptr) return;
    if (_combination != nullptr) _combination->removeFromParent();
    _combination = engine::Node::create();
    _combination->setContentSize(engine::Size(s(342), s(127)));
    _combination->setAnchorPoint(engine::Vec2(0.5f, 0));
    _combination->setPosition(engine::Vec2(_loveLayer->getContentSize().width / 2 + s(20), 0));
    _loveLayer->addChild(_combination);
    PetsManager* manager = pets();
    std::vector<int> ids{piidOf(_form)};
    if (ZQPetBreedInfo* child = manager != nullptr ? manager->getLovePetRear(ids.front(), partner->getPetInfo()->getPiid()) : nullptr) {
        if (infoOf(child) != nullptr) ids.push_back(piidOf(child));
    }
    ids.push_back(partner->getPetInfo()->getPiid());
    // A negative x means that no card is placed yet. Cards 100 wide, before scaling, get their
    // centres at 50, 165 and 280. x moves on only after a card was made, so a skipped id leaves no
    // hole in the row.
    float x = -1;
    const int ownNo = petnoOf(_form);
    for (int piid : ids) {
        ZQPetBreedInfo* form = manager != nullptr ? manager->getPetBreedInfoForPiid(piid) : nullptr;
        if (infoOf(form) == nullptr) continue;
        TameButton* button = card(form, false);
        if (button == nullptr) continue;
        const engine::Size size = sizeOf(button);
        x = x < 0 ? size.width / 2 : x + size.width + s(15);
        button->setPosition(engine::Vec2(x, _combination->getContentSize().height - size.height / 2));
        const int target = form->getPetInfo()->getPetno();
        // This form's own card gets no listener, as jumpTo() would return at once for its number.
        if (target != ownNo) {
            button->addTouchEndedListener([this, target](engine::Ref*, TouchType type) {
                if (type == TouchType::TouchReleased) jumpTo(target, true);
            });
        }
        _combination->addChild(button);
        LabelEx* no = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileNameByShadow(), "No." + std::to_string(target), 17, kGrey);
        if (no != nullptr) {
            no->setAnchorPoint(engine::Vec2(0.5f, 0));
            no->setPosition(engine::Vec2(x, 0));
            no->setName("numLb");
            _combination->addChild(no);
        }
    }
}

// Leads to another species through the window that holds this page. It returns without effect for
// the page's own number or while the page is not inside a PetPageView. wholeCatalogue is set by
// the combination cards and makes the window run setPetLove() before the jump; evolution cards
// leave it false.
void PetInfoWindowObject::jumpTo(int targetPetno, bool wholeCatalogue) {
    const int ownNo = petnoOf(_form);
    if (targetPetno == ownNo) return;
    PetPageView* window = nullptr;
    // The page may sit several nodes below the window, so the parents are searched upwards and the
    // first PetPageView is taken.
    for (engine::Node* n = getParent(); n != nullptr && window == nullptr; n = n->getParent()) {
        window = dynamic_cast<PetPageView*>(n);
    }
    if (window == nullptr) return;
    if (wholeCatalogue) window->setPetLove();
    // The second argument tells whether the target has the higher number: from 12 to 15 it is
    // true, from 12 to 9 it is false.
    window->jumpToPetno(targetPetno, ownNo < targetPetno);
}

// Asks for confirmation before the species is searched for on the map. The lock is checked at each
// touch, so the answer follows the function's present state; when locked, a toast takes the
// dialog's place.
void PetInfoWindowObject::revtrapeButtonTouch() {
    if (kingdomLocked()) {
        toast(text("TXT_FUNCTION_KINGDOM_LOCKED"), kLockedToast);
        return;
    }
    ButtonType cancel;
    cancel.caption = text("TXT_BASE_CANCEL");
    cancel.setBtnColorBlue();
    ButtonType yes;
    yes.caption = text("TXT_BASE_YES");
    yes.setBtnColorBlue();
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleNoClose, text("TXT_SEARCH_PET_TITLE"),
                                                text("TXT_SEARCH_PET_CONTENT"), 2, &cancel, &yes);
    if (dialog == nullptr) return;
    dialog->addAtSceneCenter(true, true);
    // Taken when the dialog opens, so a later setinfocell() on this page does not change which
    // species is searched for, and the callback does not need the page.
    const int piid = piidOf(_form);
    // The dialog owns its callbacks, so it is alive when they run.
    dialog->leftBtnCallBack = [dialog](const std::string&, BaseButton*, TouchType) { dialog->removeWindowFromParent(); };
    dialog->rightBtnCallBack = [dialog, piid](const std::string&, BaseButton*, TouchType) {
        // Posted before the dialog is closed: closing may destroy the dialog and with it this
        // callback and its captured piid.
        engine::NotificationCenter::getInstance()->postNotification("PET_MAP_SHOW", engine::Integer::create(piid));
        dialog->removeWindowFromParent();
    };
}
