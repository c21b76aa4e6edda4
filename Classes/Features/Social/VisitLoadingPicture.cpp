// VisitLoadingPicture: building the loading picture and unloading its sheets.
#include "Features/Social/VisitLoadingPicture.h"

#include "Foundation/ResourceManager.h"
#include "Model/ZQAccount.h"
#include "UI/SceneFileFactory.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace visit {

namespace {
// Builds the loading picture from a scene file and puts the account's character into it. The names
// of the loaded sheets collect in a set the caller owns, and clearScreen later uses it to unload
// them.
constexpr int kPictureZ = 13;
constexpr int kFirstCharacter = 5001;
constexpr int kLastCharacter = 5004;
}  // namespace

std::string characterPicture(int ppid) {
    // 5003 gives "visit_loading_character_2.png"; 5000 and 5005 give an empty name, and the sprite
    // keeps the frame from the scene file.
    if (ppid < kFirstCharacter || ppid > kLastCharacter) return {};
    return "visit_loading_character_" + std::to_string(ppid - kFirstCharacter) + ".png";
}

void addLoadingPicture(engine::Node* layer, std::set<std::string>& sheets) {
    if (layer == nullptr) return;
    std::set<std::string> loaded;
    engine::Node* tree = SceneFileFactory::createNodeAndSheets(kLoadingSceneFile, loaded);
    // Recorded before the tree is checked, so sheets are unloaded later even if no tree came back.
    sheets.insert(loaded.begin(), loaded.end());
    if (tree == nullptr) return;
    layer->addChild(tree, kPictureZ);

    engine::Node* background = tree->getChildByTag(kBackgroundTag);
    if (background == nullptr) return;
    engine::Node* holder = background->getChildByTag(kCharacterHolderTag);
    auto* character = holder != nullptr ? dynamic_cast<engine::Sprite*>(holder->getChildByTag(kCharacterTag)) : nullptr;
    const std::string picture = characterPicture(myAccount != nullptr ? myAccount->getPpid() : 0);
    if (character != nullptr && !picture.empty()) character->setSpriteFrame(picture);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    background->setPosition(window.width / 2, window.height / 2);
    const float height = background->getContentSize().height;
    // Fits the height and lets the width follow: 640 in a window of 768 scales by 1.2. A height of
    // 0 would divide by zero.
    if (height > 0.f) background->setScale(window.height / height);
}

void unloadSheets(std::set<std::string>& sheets) {
    for (const std::string& sheet : sheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    sheets.clear();
}

void clearScreen(engine::Node* layer, std::set<std::string>& sheets) {
    // The nodes go first, since their sprites use the textures being unloaded.
    if (layer != nullptr) layer->removeAllChildrenWithCleanup(true);
    unloadSheets(sheets);
}

}  // namespace visit
