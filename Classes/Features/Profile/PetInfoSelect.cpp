// PetInfoSelect: reading the default avatar list, laying out its buttons and taking a pick.
#include "Features/Profile/PetInfoSelect.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "Features/Profile/SelectButton.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ZQAccount.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace {

constexpr const char* kDefaultsKey = "GLOBAL_USER_DEFAULT_PHOTO";
constexpr int kPerRow = 4;

}  // namespace

// Keeps the integers of the listed JSON array that are 0 or more, in their order. A missing value,
// a parse error or a value that is no array gives an empty list. For example [0, -1, "2", 3]
// yields 0 and 3, so two avatars.
std::vector<int> PetInfoSelect::readDefaults() {
    std::vector<int> kept;
    const std::string listed = ScDataManager::getInstance()->getGlobalValueByKey(kDefaultsKey);
    // A lookup that hands back the key itself is treated like an empty one, so the key's own text
    // is never parsed as JSON.
    if (listed.empty() || listed == kDefaultsKey) return kept;
    rapidjson::Document doc;
    doc.Parse(listed.c_str(), listed.size());
    if (doc.HasParseError() || !doc.IsArray()) return kept;
    for (const auto& entry : doc.GetArray()) {
        if (entry.IsInt() && entry.GetInt() >= 0) kept.push_back(entry.GetInt());
    }
    return kept;
}

int PetInfoSelect::defaultCount() { return static_cast<int>(readDefaults().size()); }

PetInfoSelect* PetInfoSelect::createSelect() {
    auto* picker = new PetInfoSelect();
    if (!picker->initWithchange()) {
        delete picker;
        return nullptr;
    }
    picker->setName(kName);
    picker->autorelease();
    return picker;
}

bool PetInfoSelect::initWithchange() {
    // The list is read before the window is set up, so an empty list ends the creation without
    // building any content.
    if (!initHeadData()) return false;
    if (!initWindow(DataDef::smallNormalWindow, tujian::text("TXT_SELECT_DEFAULT_PHOTO").c_str(), true) ||
        content == nullptr) {
        return false;
    }
    createcontent();
    return true;
}

bool PetInfoSelect::initHeadData() {
    _defaults = readDefaults();
    _savePhoto = myAccount != nullptr ? myAccount->getPhoto() : 0;
    return !_defaults.empty();
}

void PetInfoSelect::createcontent() {
    const engine::Size c = content->getContentSize();
    for (int k = 0; k < static_cast<int>(_defaults.size()); ++k) {
        SelectButton* button = SelectButton::createButton("");
        if (button == nullptr) continue;
        const engine::Size size = button->getContentSize();
        const float top = k < kPerRow ? s(58) : s(210);
        // Two rows as laid out; a longer list keeps filling the second.
        const int place = k < kPerRow ? k : k - kPerRow;
        button->setPosition(s(100) + static_cast<float>(place) * (size.width + s(20)), c.height - top - size.height / 2);
        button->setTag(k);
        button->setColor(SelectButton::kNormalColor);
        char frame[48];
        std::snprintf(frame, sizeof frame, "icon_default_avatar_%d.png", k);
        if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame)) {
            ScaleFactor::setScaleNumber(picture, s(120));
            picture->setPosition(size.width / 2, size.height / 2);
            button->addChild(picture);
        }
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) touchbutton(sender);
        });
        content->addChild(button, 2);
        _buttons.push_back(button);
    }
    // The current photo is marked only if it is the number of a button here; any other value
    // leaves the buttons unmarked.
    if (_savePhoto >= 0 && _savePhoto < static_cast<int>(_buttons.size())) {
        _buttons[static_cast<std::size_t>(_savePhoto)]->setlock();
        _buttons[static_cast<std::size_t>(_savePhoto)]->setColor(kPickedColor);
    }
}

// One pass marks the sender and clears the others, so at most one button stays locked. The pick is
// stored before touchok() closes the window, because whoever is told of the closing reads it
// through getSavePhoto().
void PetInfoSelect::touchbutton(engine::Ref* sender) {
    for (std::size_t k = 0; k < _buttons.size(); ++k) {
        SelectButton* button = _buttons[k];
        if (button == sender) {
            button->setlock();
            button->setColor(kPickedColor);
            setSavePhoto(static_cast<int>(k));
        } else {
            button->setUnlock();
            button->setColor(SelectButton::kNormalColor);
        }
    }
    touchok();
}

void PetInfoSelect::touchok() { removeWindowFromParent(); }
