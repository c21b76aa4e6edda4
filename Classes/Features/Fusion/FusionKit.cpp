// FusionKit: the helpers of the fusion screens.
#include "Features/Fusion/FusionKit.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtilPanels.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/TameButton.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace fusion_kit {

namespace {
// The order is the numbering: a sprite's id is the group's index times 3 plus its tag, so tag 2 in
// group 102 (index 2) is 2 * 3 + 2 = 8.
constexpr int kGroupTags[] = {104, 103, 102, 101};
constexpr int kSpritesPerGroup = 3;
// 4 groups of 3 make 12. A group added or dropped without changing kQualities stops the build
// instead of giving ids out of range.
static_assert(std::size(kGroupTags) * kSpritesPerGroup == kQualities);
constexpr int kLetterZ = 2;
constexpr int kIconZ = 12;
const engine::Size kAddIconSize(88, 88);
const engine::Color3B kIconColor(174, 173, 167);
constexpr int kNoElement = 5;
}  // namespace

// The inner calls pass one argument and so pick the shared scaling of a single number, not this
// overload.
engine::Vec2 s(float x, float y) { return engine::Vec2(s(x), s(y)); }

void refusal(const std::string& message) { toast(message, kRefusalColor); }

PetsManager* pets() { return myAccount != nullptr ? myAccount->getPetsManager() : nullptr; }

// A guide manager that exists but runs no script is also returned as null, so callers test the
// pointer and nothing else.
GuideScriptManager* runningGuide() {
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    return guide != nullptr && guide->isRunScript() ? guide : nullptr;
}

std::string petName(const ZQMyPetBreedInfo* pet) {
    if (pet == nullptr) return std::string();
    return pet->getIsChangeName() ? pet->getName() : text(pet->getName());
}

ZQUserGameFunction* functionRecord(const std::string& key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

// A missing record is neither locked nor open: both this and functionOpen answer false then, so
// "not locked" must not be read as "open".
bool functionLocked(const std::string& key) {
    const ZQUserGameFunction* record = functionRecord(key);
    return record != nullptr && record->getState() == ZQUserGameFunction::kLocked;
}

bool functionOpen(const std::string& key) {
    const ZQUserGameFunction* record = functionRecord(key);
    return record != nullptr && record->isOpen();
}

std::string functionTarget(const std::string& key) {
    const ZQUserGameFunction* record = functionRecord(key);
    const ZQGameFunction* row = record != nullptr ? record->getGameFunction() : nullptr;
    // A break anywhere in the chain, be it account, record or catalogue row, ends in an empty
    // string.
    return row != nullptr ? text(row->getTarget()) : std::string();
}

// Adds to `into` without clearing it: entries from an earlier call stay unless the same id is
// found again.
void mapQualitySprites(engine::Node* root, std::map<int, engine::Sprite*>& into) {
    if (root == nullptr) return;
    int id = 0;
    for (const int groupTag : kGroupTags) {
        engine::Node* group = root->getChildByTag(groupTag);
        for (int tag = 1; tag <= kSpritesPerGroup; ++tag) {
            // Counted before the lookup, so a missing group still uses up its three ids. The cast
            // also leaves out a child that is no sprite, which keeps null out of the map.
            ++id;
            auto* sprite = group != nullptr ? dynamic_cast<engine::Sprite*>(group->getChildByTag(tag)) : nullptr;
            if (sprite != nullptr) into[id] = sprite;
        }
    }
}

void addLetterSprites(engine::Node* root, std::map<int, engine::Sprite*>& into) {
    if (root == nullptr) return;
    for (int q = 1; q <= kQualities; ++q) {
        // 'a' + q - 1 turns 1 into 'a' and 12 into 'l'.
        const std::string frame = std::string("pet_quality_char_") + static_cast<char>('a' + q - 1) + ".png";
        engine::Sprite* letter = engine::Sprite::createWithSpriteFrameName(frame);
        if (letter == nullptr) continue;
        letter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The node tree holds the letter while the map just points to it, so the map must not be
        // used after `root` is gone. Each call adds a fresh set of sprites.
        root->addChild(letter, kLetterZ);
        into[q] = letter;
    }
}

void colourOnly(const std::map<int, engine::Sprite*>& sprites, const std::vector<int>& coloured) {
    // Everything is greyed first, so the result does not depend on what was coloured before. Ids
    // in `coloured` without a sprite are passed over.
    for (const auto& [id, sprite] : sprites) UiUtilPanels::addGray(sprite);
    for (const int q : coloured) {
        if (auto it = sprites.find(q); it != sprites.end()) UiUtilPanels::removeGray(it->second);
    }
}

std::string letters(const std::vector<int>& qualities) {
    std::string out;
    for (const int q : qualities) {
        if (!out.empty()) out += ", ";
        // 64 is the code just before 'A', so 1 gives 'A' and 12 gives 'L'; {1, 3} comes out as "A,
        // C".
        out += static_cast<char>(64 + q);
    }
    return out;
}

void pointHand(engine::Node* node) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (node == nullptr || scene == nullptr) return;
    // The size is multiplied by the node's own scale, but the centre below is taken from the
    // unscaled size, because convertToWorldSpace applies the scale itself. A node 100 high at
    // scale 0.5 gives a height of 50, so the hand stands 25 plus the scaled rise above the centre.
    const engine::Size size(node->getContentSize().width * node->getScaleX(),
                            node->getContentSize().height * node->getScaleY());
    const engine::Vec2 centre = node->convertToWorldSpace(
        engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene, centre + engine::Vec2(0, size.height / 2 + s(kHandRise)),
                                                       0, false, size, centre);
}

// `card` must not be null; addIcon checks it before calling. If the frame is missing, the card
// stays untouched and the result is null.
engine::Sprite* iconOn(TameButton* card, const char* frame, int tag, const engine::Size& size, const engine::Vec2& offset) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (icon == nullptr) return nullptr;
    icon->setColor(kIconColor);
    ScaleFactor::setScaleNumber(icon, s(size.width), s(size.height));
    icon->setPosition(card->getContentSize().width / 2 + s(offset.x), card->getContentSize().height / 2 + s(offset.y));
    icon->setTag(tag);
    card->addChild(icon, kIconZ);
    return icon;
}

bool hasAddIcon(const TameButton* card) { return card != nullptr && card->getChildByTag(kAddIconTag) != nullptr; }

void addIcon(TameButton* card) {
    if (card == nullptr) return;
    // An icon already there is shown again rather than made anew, so icons never pile up on a
    // card.
    if (engine::Node* icon = card->getChildByTag(kAddIconTag)) {
        icon->setVisible(true);
        return;
    }
    iconOn(card, "icon_add.png", kAddIconTag, kAddIconSize, engine::Vec2::ZERO);
}

void hideAddIcon(TameButton* card) {
    // Hidden, not removed: hasAddIcon still answers true for a filled card, and
    // clearSlotsAfterFusion relies on that to find the cards it must reset.
    if (engine::Node* icon = card != nullptr ? card->getChildByTag(kAddIconTag) : nullptr) icon->setVisible(false);
}

void fillCard(TameButton* card, const ZQMyPetBreedInfo* pet, const engine::Color3B& color) {
    // A pet without catalogue data leaves the card just as it was, since nothing is written before
    // this check.
    const ZQPetInfo* form = pet != nullptr ? pet->getPetInfo() : nullptr;
    if (card == nullptr || form == nullptr) return;
    card->updateContent(form->getRsicon());
    card->setQualityNum(static_cast<int>(pet->getQuality().size()));
    card->updateStart(form->getStar());
    card->updateUnder(form->getTrait());
    card->createNum(pet->getLevel());
    card->setgeayButton(false);
    card->setColor(color);
    hideAddIcon(card);
}

// With `grey` false the card's grey state is left alone, not lifted. The add icon is not touched
// either, so a caller that wants it back calls addIcon afterwards.
void clearCard(TameButton* card, bool grey) {
    if (card == nullptr) return;
    card->createContent("");
    card->setQualityNum(0);
    card->createNum(0);
    card->updateUnder(kNoElement);
    card->updateStart(0);
    if (grey) card->setgeayButton(true);
}

}  // namespace fusion_kit
