// SettingLanguageUI, LanguageBtnCell and LanguageBtn: building and sorting the list, the rows and buttons, and the confirmation that restarts.
#include "App/SettingLanguageUI.h"

#include <algorithm>
#include <new>

#include "App/LogoScene.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonType.h"
#include "UI/UiUtil.h"
#include "UI/CommonDialog.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout numbers, in reference-screen units.
const engine::Size kButton(198.f, 64.f);
// Like the other lengths here, this is passed through s() where it is used, so it must not be
// scaled in advance.
constexpr float kGap = 12.f;
constexpr float kRowExtra = 10.f;
// The first table row is 64 + 12 = 76 units high and the later ones 64 + 24 = 88, see
// tableCellSizeForIndex.
constexpr float kFirstRowGap = 12.f;
constexpr float kOtherRowGap = 24.f;
const engine::Size kRow(625.f, 140.f);
constexpr float kRowOrigin = 5.f;
constexpr float kButtonY = 32.f;
constexpr float kTableSideMargin = 15.f;
constexpr float kTableWidthExtra = 5.f;
constexpr float kTableTopGap = 58.f;
constexpr float kTableBottom = 12.f;
constexpr float kTick = 32.f;
constexpr float kTickX = 10.f;
constexpr float kTickAboveMiddle = 25.f;
constexpr float kIconLeft = 12.f;
constexpr float kDialogIconBelowMiddle = 8.f;
constexpr int kButtonBgType = 3;

const engine::Color3B kSelected(242, 146, 41);
const engine::Color3B kOther(90, 170, 197);
const engine::Color3B kOk(126, 210, 34);
constexpr const char* kTickFrame = "icon_skill_selected.png";

// Builds the tick that marks the chosen language, or gives null when its frame is not loaded;
// callers then go without a tick.
engine::Sprite* tick() {
    engine::Sprite* nike = engine::Sprite::createWithSpriteFrameName(kTickFrame);
    if (nike == nullptr) return nullptr;
    const engine::Size frame = nike->getContentSize();
    // Guards the divisions below. The frame is stretched to 32 by 32 units whatever its own size:
    // a 64 by 32 frame gets half scale across and full scale down, before s() is applied.
    if (frame.width > 0 && frame.height > 0) {
        nike->setScaleX(s(kTick) / frame.width);
        nike->setScaleY(s(kTick) / frame.height);
    }
    // addLeftNike and updateNode find the tick again by this name.
    nike->setName(LanguageBtn::kTickName);
    return nike;
}

/** The texture file of a bitmap font: its name with the extension replaced by ".png". */
std::string fontTexture(const std::string& font) {
    const size_t dot = font.find_last_of('.');
    const size_t slash = font.find_last_of('/');
    // A dot before the last slash belongs to a directory, not to an extension. "a.b/font" becomes
    // "a.b/font.png", while "a.b/font.fnt" has its ending replaced and gives the same result.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return font + ".png";
    return font.substr(0, dot) + ".png";
}

} // namespace

// --- a button ------------------------------------------------------------------------------

LanguageBtn* LanguageBtn::create(const LanguageSt& entry) {
    auto* button = new (std::nothrow) LanguageBtn();
    if (button == nullptr) return nullptr;
    // The base init must succeed before initLanguage adds children; the && keeps that order and
    // skips the second step on failure.
    return finishButton(button, button->init() && button->initLanguage(entry));
}

bool LanguageBtn::initLanguage(const LanguageSt& entry) {
    _entry = entry;
    const engine::Size size(s(kButton.width), s(kButton.height));
    engine::Node* bg = UiUtil::createShadowBg(entry.selected ? kSelected : kOther, size, kButtonBgType, 0.f, 0.f, 0.f,
                                              0.f, s(4.f), false);
    bg->setName(kBgName);
    addChild(bg);
    // Must come before addLeftNike, which takes the tick's height from the content size: 64 / 2 +
    // 25 puts it at 57 units.
    setContentSize(size);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setSwallowTouchbutton(false);
    if (entry.selected) addLeftNike();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(entry.icon);
    if (icon == nullptr) icon = engine::Sprite::create();  // a missing frame leaves an empty icon to refresh later
    icon->setName(kIconName);
    icon->setScale(1.f);
    // Keeps the icon's left edge 12 units inside the panel: an icon 40 wide, at a scale factor of
    // 1, is centred at 12 + 20 = 32.
    icon->setPosition(s(kIconLeft) + icon->getContentSize().width / 2, size.height / 2);
    bg->addChild(icon);
    return true;
}

void LanguageBtn::addLeftNike() {
    // A button has at most one tick; repeated calls leave the existing one as it is, even when it
    // is hidden.
    if (getChildByName(kTickName) != nullptr) return;
    if (engine::Sprite* nike = tick()) {
        nike->setPosition(s(kTickX), getContentSize().height / 2 + s(kTickAboveMiddle));
        addChild(nike, 1);
    }
}

void LanguageBtn::setBgColor(const engine::Color3B& colour) {
    engine::Node* bg = getChildByName(kBgName);
    if (bg == nullptr) return;
    // The panel is a plain node whose coloured part is a child under kColourLayerTag, so the
    // colour is set on that child. Without it nothing changes.
    if (engine::Node* layer = bg->getChildByTag(kColourLayerTag)) layer->setColor(colour);
}

// Turns an existing button into the button of another entry when its row is reused, replacing
// icon, colour and tick in place.
void LanguageBtn::updateNode(const LanguageSt& entry) {
    _entry = entry;
    engine::Node* bg = getChildByName(kBgName);
    if (bg != nullptr) {
        if (auto* icon = dynamic_cast<engine::Sprite*>(bg->getChildByName(kIconName))) {
            // Looked up first, so that an entry whose frame is missing keeps the icon shown
            // before.
            if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(entry.icon) != nullptr) {
                icon->setSpriteFrame(entry.icon);
            }
        }
    }
    setBgColor(entry.selected ? kSelected : kOther);
    if (entry.selected) {
        addLeftNike();
        // The tick may have been hidden by an earlier update, and addLeftNike does not show an
        // existing one again.
        if (engine::Node* nike = getChildByName(kTickName)) nike->setVisible(true);
    } else if (engine::Node* nike = getChildByName(kTickName)) {
        nike->setVisible(false);
    }
}

// --- a row ---------------------------------------------------------------------------------

LanguageBtnCell* LanguageBtnCell::create(const std::vector<LanguageSt>& entries) {
    auto* cell = new (std::nothrow) LanguageBtnCell();
    if (cell == nullptr) return nullptr;
    if (!cell->init() || !cell->initCell(entries)) {
        // Nothing else holds the half-built row yet, so this release destroys it; a finished row
        // goes to the autorelease pool instead.
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool LanguageBtnCell::initCell(const std::vector<LanguageSt>& entries) {
    // A row that is too long is refused here, whereas updateCell cuts it.
    if (entries.size() > static_cast<size_t>(SettingLanguageUI::kPerRow)) return false;
    // The row keeps its own copy because taps and the dialog find their entry later by index.
    _entries = entries;
    setContentSize(engine::Size(s(kRow.width), s(kRow.height)));
    for (int k = 0; k < static_cast<int>(_entries.size()); ++k) placeButton(k);
    return true;
}

void LanguageBtnCell::placeButton(int k) {
    LanguageBtn* button = LanguageBtn::create(_entries[static_cast<size_t>(k)]);
    if (button == nullptr) return;
    // Buttons are anchored at their middle, so 99 is half of the 198 width. The centres fall at
    // 99, 99 + 210 = 309 and 519 units.
    button->setPosition(s(99.f) + static_cast<float>(k) * (s(kButton.width) + s(kGap)), s(kButtonY));
    // The tag is the index into _entries. languageBtnBack reads it to find the tapped language and
    // updateCell to find the button to reuse.
    button->setTag(k);
    button->addTouchEndedListener([this](engine::Ref* sender, TouchType) {
        languageBtnBack(static_cast<BaseButton*>(sender));
    });
    addChild(button);
}

// Reuses the row's buttons for new entries. A row of three that now gets one entry updates button
// 0 and hides 1 and 2; given three entries again, it shows them again.
void LanguageBtnCell::updateCell(const std::vector<LanguageSt>& entries) {
    _entries = entries;
    if (_entries.size() > static_cast<size_t>(SettingLanguageUI::kPerRow)) _entries.resize(SettingLanguageUI::kPerRow);
    const int count = static_cast<int>(_entries.size());
    for (int k = 0; k < SettingLanguageUI::kPerRow; ++k) {
        auto* button = dynamic_cast<LanguageBtn*>(getChildByTag(k));
        if (k >= count) {
            if (button != nullptr) button->setVisible(false);
        } else if (button != nullptr) {
            button->updateNode(_entries[static_cast<size_t>(k)]);
            button->setVisible(true);
        } else {
            // The row had fewer buttons until now, or this one could not be built earlier, so it
            // is made on demand.
            placeButton(k);
        }
    }
}

void LanguageBtnCell::languageBtnBack(BaseButton* button) {
    if (button == nullptr) return;
    const int k = button->getTag();
    // Buttons hidden by updateCell keep tags beyond the present entries, so the tag is checked
    // before it is used as an index.
    if (k < 0 || k >= static_cast<int>(_entries.size())) return;
    const LanguageSt& entry = _entries[static_cast<size_t>(k)];
    // Tapping the language already in use asks nothing and restarts nothing.
    if (entry.selected) return;
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = kOther;
    ButtonType right;
    right.caption = text("TXT_BASE_OK");
    right.buttonColor = kOk;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_CHANGE_LANGUAGE"),
                                                text("TXT_ARE_YOU_SURE_TO_CHANGE_LANGUAGE"), 2, &left, &right);
    if (dialog == nullptr) return;
    // The icon is only decoration: without its frame or the content node the question is still
    // asked.
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(entry.icon)) {
        if (engine::Node* c = dialog->getContent()) {
            icon->setPosition(c->getContentSize().width / 2, c->getContentSize().height / 2 - s(kDialogIconBelowMiddle));
            c->addChild(icon);
        }
    }
    // The OK button carries the index of the entry, which dialogButton reads back from the button
    // it is handed.
    if (dialog->getRightButton() != nullptr) dialog->getRightButton()->setTag(k);
    dialog->btnCallBack = [this](const std::string& name, BaseButton* b, TouchType) { dialogButton(name, b); };
    dialog->setName(kDialogName);
    // Kept so that dialogButton can close the dialog on any answer but OK.
    _dialog = dialog;
    dialog->addAtSceneCenter(true, true);
}

// Handles the dialog's answer. The pointer is cleared first, so the row does not keep one to a
// window that is about to go.
void LanguageBtnCell::dialogButton(const std::string& name, BaseButton* button) {
    CommonDialog* dialog = _dialog;
    _dialog = nullptr;
    if (name != CommonDialog::kRightName) {
        if (dialog != nullptr) dialog->removeWindowFromParent();
        return;
    }
    // A missing button or an index out of range gives an empty key; the game then still restarts,
    // but the stored language is not changed.
    const int k = button != nullptr ? button->getTag() : -1;
    const std::string key = k >= 0 && k < static_cast<int>(_entries.size()) ? _entries[static_cast<size_t>(k)].lgkey
                                                                              : std::string();
    // Everything below is destroyed on the way out, this row included: keep nothing of it.
    ResourceManager* resources = ResourceManager::getInstance();
    // Both names are read while the old language key is still set, so they belong to the fonts in
    // use until now.
    const std::string shadowFont = fontTexture(resources->getBMFontFileNameByShadow());
    const std::string normalFont = fontTexture(resources->getBMFontFileName());
    // Windows and scene children go before the font textures leave the cache, so the nodes that
    // draw with them are taken down first.
    WindowManager::getInstance()->closeAllWindow();
    engine::Director* director = engine::Director::getInstance();
    if (engine::Scene* scene = director->getRunningScene()) scene->removeAllChildren();
    director->getTextureCache()->removeTextureForKey(shadowFont);
    director->getTextureCache()->removeTextureForKey(normalFont);
    // Stored before the logo scene is built, because building that scene reloads the static
    // tables.
    if (!key.empty()) ScDataManager::getInstance()->setSettingScLanguageKey(key);
    WindowManager::getInstance()->replaceScene(LogoScene::scene());
}

// --- the window ----------------------------------------------------------------------------

SettingLanguageUI* SettingLanguageUI::create() {
    auto* window = new (std::nothrow) SettingLanguageUI();
    if (window == nullptr) return nullptr;
    // initWindow has to run first, as InitMainTabView places the table in the content node and
    // fails without one. If either fails, the window is released and null returned.
    if (!window->initWindow(DataDef::smallNormalWindow, text("TXT_SELECT_LANGUAGE").c_str(), true) ||
        !window->InitMainTabView()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool SettingLanguageUI::InitMainTabView() {
    if (content == nullptr) return false;
    const std::string chosen = ScDataManager::getInstance()->getSettingScLanguageKey();
    for (const auto& row : ScDataManager::getInstance()->getAllLanguage().language) {
        if (!row.isListed(chosen)) continue;
        // The mark comes from comparing keys, so a stored key that matches no listed row leaves
        // the list without a tick.
        _entries.push_back(LanguageSt{row.icon, row.lgkey, row.lgkey == chosen, row.sort});
    }
    // The table reads _entries by position, so they are sorted before reloadData. Entries with
    // equal sort values keep the order of the data: sorts 2, 1, 2 end up as second, first, third.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const LanguageSt& a, const LanguageSt& b) { return a.sort < b.sort; });

    const engine::Size c = content->getContentSize();
    // At a scale factor of 1 this is 25 less than the content's width (2 * 15 - 5) and 70 less
    // than its height (58 + 12). Content of 700 by 500 gives a table of 675 by 430, centred at x
    // 12.5.
    const engine::Size size(c.width - 2 * s(kTableSideMargin) + s(kTableWidthExtra),
                            c.height - s(kTableTopGap) - s(kTableBottom));
    TableViewPet* table = TableViewPet::create(this, size);
    if (table == nullptr) return false;
    table->setTableDelegate(this);
    table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    table->setPosition((c.width - size.width) / 2, s(kTableBottom));
    table->setName(kTableName);
    table->reloadData();
    // With 14 entries the table takes no touches of its own; from 15 on it does.
    if (_entries.size() < kScrollingEntries) table->setTouchEnabled(false);
    content->addChild(table);
    return true;
}

ssize_t SettingLanguageUI::numberOfCellsInTableView(TableViewPet*) {
    // Rounds up, so a last row that is not full still counts: 7 entries give (7 + 2) / 3 = 3 rows,
    // and an empty list gives 0.
    return static_cast<ssize_t>((_entries.size() + kPerRow - 1) / kPerRow);
}

engine::Size SettingLanguageUI::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    // Three buttons, the two gaps between them and the extra make 3 * 198 + 12 + 12 + 10 = 628
    // units.
    const float width = 3 * s(kButton.width) + s(kGap) + s(kGap) + s(kRowExtra);
    return engine::Size(width, s(kButton.height) + (index == 0 ? s(kFirstRowGap) : s(kOtherRowGap)));
}

engine::TableViewCell* SettingLanguageUI::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    std::vector<LanguageSt> row;
    // Takes the slice of entries for this row. With 7 entries, index 2 starts at 6 and gets just
    // one.
    for (size_t i = static_cast<size_t>(index) * kPerRow; i < _entries.size() && row.size() < kPerRow; ++i) {
        row.push_back(_entries[i]);
    }
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // A recycled cell still holds the row of another index; it is found by name and given the
        // new entries instead of being rebuilt.
        if (auto* inner = dynamic_cast<LanguageBtnCell*>(cell->getChildByName(kRowName))) inner->updateCell(row);
        return cell;
    }
    cell = engine::TableViewCell::create();
    // If the row cannot be built, the table still gets a cell, only an empty one.
    if (LanguageBtnCell* inner = LanguageBtnCell::create(row)) {
        inner->setPosition(s(kRowOrigin), s(kRowOrigin));
        inner->setName(kRowName);
        cell->addChild(inner);
    }
    return cell;
}
