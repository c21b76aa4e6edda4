// WorldLayer: the pet and item searches with their marks, the guide hands and the guide dialogues.
#include "Features/WorldMap/WorldLayer.h"

#include <cstdio>

#include "Features/WorldMap/WorldMapCommon.h"
#include "Foundation/StringHelper.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserChapter.h"
#include "Scene/FightScene/PetNode.h"
#include "UI/ArrowsSprite.h"
#include "UI/SayDialog.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// Marks the islands where an item or a pet can be found, leads the player to a fitting quest
// there, and places guide hands and dialogues. addFindItem and addFindPet share one path:
// removePetNode clears the last search, searchMarks places the marks, chooseChapter and
// chooseQuest pick the goal, and guideTo starts the script and centres the map, or shows a toast.
// _marks and _markSheets keep the placed nodes and their sheets until the next clearing. The hand
// methods take boxed chapter ids and end in handAt, while noviceDialogue carries the guide script
// on when its dialogue closes.
constexpr float kBob = 20, kBobTime = 1.f;
// Drawing orders on the map root: a mark on a chapter that can be explored takes 2, any other
// takes 5.
constexpr int kUnderClouds = 2, kOverClouds = 5;
constexpr int kWorldTag = 100000;
constexpr float kCloudHandRaise = 100;
constexpr int kDialogueZ = 3;
constexpr int kFirstDialogue = 13651, kSecondDialogue = 13652;

// Null or an object of another type gives 0, which the hand methods read as no chapter given.
int boxed(engine::Ref* value) {
    auto* number = dynamic_cast<engine::Integer*>(value);
    return number != nullptr ? number->getValue() : 0;
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The timeline hangs on the node as its user object; a plain fallback node yields null, so callers
// test the result.
engine::AnimationManager* timelineOf(engine::Node* node) {
    return node != nullptr ? dynamic_cast<engine::AnimationManager*>(node->getUserObject()) : nullptr;
}

/** What the mark of an item icon is: a picture, a scene file with or without a timeline, or nothing (a bad icon). */
struct IconMark {
    bool picture = false;
    // False makes the item search stop at its first chapter, without a toast.
    bool valid = true;
    std::string file;
    std::string timeline;
};

// The picture test comes first, so a comma in a picture's name does no harm. Otherwise
// "a.ccbi,run" means the file "a.ccbi" with the timeline "run", a name without a comma is a file
// alone, and a split into three parts is invalid.
IconMark iconMark(const std::string& icon) {
    IconMark mark;
    if (UiUtil::isPngImageUrl(icon)) {
        mark.picture = true;
        mark.file = icon;
        return mark;
    }
    if (icon.find(',') == std::string::npos) {
        mark.file = icon;
        return mark;
    }
    std::vector<std::string> parts;
    BaseWindow::split(icon, ",", parts);
    if (parts.size() != 2) {
        mark.valid = false;
        return mark;
    }
    mark.file = parts[0];
    mark.timeline = parts[1];
    return mark;
}

}  // namespace

// Ends a search: besides the marks it resets both remembered ids on the account to 0 and unloads
// the sheets the marks brought in.
void WorldLayer::removePetNode() {
    for (engine::Node* mark : _marks) mark->removeFromParent();
    _marks.clear();
    if (myAccount != nullptr) {
        myAccount->setBigMapPetPiid(0);
        myAccount->setBigMapItemIiid(0);
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheets go after the marks that draw from them. The list is then emptied, so the next
    // call does not unload them again.
    for (const std::string& sheet : _markSheets) frames->removeSpriteFramesFromFile(sheet);
    _markSheets.clear();
}

// Stops at the first chapter whose mark is null and returns false. Marks placed before that stay
// on the map, but they are in _marks, so removePetNode still finds them. An empty list counts as
// success.
bool WorldLayer::searchMarks(const std::vector<int>& chapters, const std::function<engine::Node*(int)>& mark) {
    for (int c : chapters) {
        engine::Node* node = mark(c);
        if (node == nullptr) return false;
        const bool under = myAccount != nullptr && myAccount->canExploreChapterByCpid(c);
        _mapRoot->addChild(node, under ? kUnderClouds : kOverClouds);
        _marks.push_back(node);
    }
    return true;
}

// Starts from the first chapter, which is not tested itself, and moves on to a higher one only if
// it passes the test below. For 3, 7, 5 the result is 7 if 7 passes, 5 if only 5 does, and 3 if
// neither does. An empty list or no account gives 0.
int WorldLayer::chooseChapter(const std::vector<int>& chapters) const {
    if (chapters.empty() || myAccount == nullptr) return 0;
    int chosen = chapters.front();
    for (std::size_t i = 1; i < chapters.size(); ++i) {
        const int c = chapters[i];
        if (c > chosen && !myAccount->canExploreChapterByCpid(c) &&
            (myAccount->canUnlockChapterByCpid(c) || myAccount->isCompleteChapterByCpid(c))) {
            chosen = c;
        }
    }
    return chosen;
}

// Quests in state 1 come before those in state 0. Among the former the highest id wins, so 40 and
// 55 give 55; among the latter the first in the manager's order is taken. The 0 for no match makes
// guideTo show its toast.
int WorldLayer::chooseQuest(int cpid, const std::vector<int>& quests) const {
    QuestManager* manager = myAccount != nullptr ? myAccount->getPQuestManager() : nullptr;
    if (manager == nullptr || cpid == 0) return 0;
    const std::vector<ZQUserQuest*> mine = manager->getUserQuestingByCpid(cpid);
    int best = 0;
    for (const ZQUserQuest* q : mine) {
        if (q->getState() == 1 && contains(quests, q->getQiid())) best = std::max(best, q->getQiid());
    }
    if (best != 0) return best;
    for (const ZQUserQuest* q : mine) {
        if (q->getState() == 0 && contains(quests, q->getQiid())) return q->getQiid();
    }
    return 0;
}

namespace {
/** After marks are placed: the guidance to the best quest, or the toast when none qualifies. */
void guideTo(WorldLayer* layer, int chapter, int quest, const char* failKey, const engine::Color3B& failColor,
             const std::function<void()>& remember) {
    // The marks already placed stay on the map while the toast tells that no quest fits.
    if (chapter == 0 || quest == 0) {
        toastKey(failKey, failColor);
        return;
    }
    WindowManager::getInstance()->closeAllWindow();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* map = scene != nullptr ? scene->getChildByTag(kWorldTag) : nullptr;
    // The switch is posted only when the map exists but is hidden; posting it with the map in view
    // would ask for a needless change.
    if (map != nullptr && !map->isVisible()) engine::NotificationCenter::getInstance()->postNotification("switch_layer");
    // Runs only after the check above, so a search without a quest leaves the remembered id at 0.
    // The callbacks use myAccount unchecked, which holds because chooseChapter gives 0 without an
    // account.
    remember();
    if (myAccount != nullptr && myAccount->getPScriptManager() != nullptr) {
        myAccount->getPScriptManager()->bigMapExplorePetScript(chapter, quest);
    }
    layer->centreOn(layer->getIsLandPosByCpid(chapter));
}
}  // namespace

// The last search is cleared even when the new item is unknown. An item with no chapters still
// reaches guideTo and gets the toast, whereas a bad icon returns before it.
void WorldLayer::addFindItem(engine::Ref* boxedIiid) {
    removePetNode();
    ItemManager* items = myAccount != nullptr ? myAccount->getItemManager() : nullptr;
    const int iiid = boxed(boxedIiid);
    const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(iiid) : nullptr;
    if (item == nullptr) return;
    const IconMark icon = iconMark(item->getIcon());
    const std::vector<int> chapters = item->getFoundcpid();
    const bool placed = searchMarks(chapters, [&](int c) -> engine::Node* {
        if (!icon.valid) return nullptr;
        engine::Node* node = nullptr;
        if (icon.picture) {
            node = engine::Sprite::createWithSpriteFrameName(icon.file);
            // An empty node stands in for a missing picture, because null would end the search for
            // the remaining chapters.
            if (node == nullptr) node = engine::Node::create();
            if (node == nullptr) return node;
            // Rises 20 in one second and sinks 20 in the next; the two moves cancel out, so the
            // mark does not drift.
            node->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(kBobTime, engine::Vec2(0, kBob)), engine::MoveBy::create(kBobTime, engine::Vec2(0, -kBob)))));
        } else {
            node = SceneFileFactory::createNodeAndSheets(icon.file, _markSheets);
            if (node == nullptr) node = engine::Node::create();
            if (node == nullptr) return node;
            if (!icon.timeline.empty()) {
                if (engine::AnimationManager* timeline = timelineOf(node)) timeline->runAnimationsForSequenceNamed(icon.timeline);
            }
        }
        // The position the node already has is kept as an offset from the island's point.
        node->setPosition(getIsLandPosByCpid(c) + node->getPosition());
        return node;
    });
    if (!placed) return;
    const int chapter = chooseChapter(chapters);
    const int quest = chooseQuest(chapter, item->getFoundqiid());
    guideTo(this, chapter, quest, "TXT_MATERIAL_CAN_NOT_SEARCH", worldmap::kPaleYellow,
            [iiid] { myAccount->setBigMapItemIiid(iiid); });
}

// The kingdom check comes before removePetNode, so a refused search leaves the earlier marks in
// place.
void WorldLayer::addFindPet(engine::Ref* boxedPiid) {
    if (myAccount == nullptr) return;
    GameFunctionManager* functions = myAccount->getPGameFunctionManager();
    const ZQUserGameFunction* kingdom = functions != nullptr ? functions->getUserGameFunctionForUnkey("FUNCTION_KINGDOM") : nullptr;
    if (kingdom != nullptr && kingdom->getState() != 0) {
        toastKey("TXT_FUNCTION_KINGDOM_LOCKED", worldmap::kToastOrange);
        return;
    }
    removePetNode();
    const int piid = boxed(boxedPiid);
    PetsManager* pets = myAccount->getPetsManager();
    ZQPetBreedInfo* form = pets != nullptr ? pets->getMapDistributionForPetBreedInfo(piid) : nullptr;
    const ZQPetInfo* pet = form != nullptr ? form->getPetInfo() : nullptr;
    if (pet == nullptr) return;
    char file[96];
    // An id of 12 gives "res/pets/petbreed_12/petbreed_12.ccbi". The fixed text has 33 characters
    // and two ints add at most 22, so 96 bytes are enough.
    std::snprintf(file, sizeof file, "res/pets/petbreed_%d/petbreed_%d.ccbi", pet->getPbid(), pet->getPbid());
    const std::vector<int> chapters = pet->getFoundcpid();
    const std::vector<std::string> shifts = pet->getChangecolor();
    searchMarks(chapters, [&](int c) -> engine::Node* {
        engine::Node* node = SceneFileFactory::createNodeAndSheets(file, _markSheets);
        if (node == nullptr) node = engine::Node::create();
        node->setName("_ccbiActinNode");
        // Colour shifts apply only when the scene's root is a PetNode; the fallback node is left
        // alone.
        if (auto* figure = dynamic_cast<PetNode*>(node); figure != nullptr && !shifts.empty()) figure->setHSV(shifts);
        // The negative x scale mirrors the figure.
        node->setScaleX(-1.f);
        node->setScaleY(1.f);
        if (engine::AnimationManager* timeline = timelineOf(node)) timeline->runAnimationsForSequenceNamed("idle_rb");
        node->setPosition(getPetPosByCpid(c));
        return node;
    });
    const int chapter = chooseChapter(chapters);
    const int quest = chooseQuest(chapter, pet->getFoundqiid());
    // The remembered id comes from the pet that was found, not from the boxed value passed in.
    const int formPiid = pet->getPiid();
    guideTo(this, chapter, quest, "TXT_PET_CAN_NOT_TAME", worldmap::kRed, [formPiid] { myAccount->setBigMapPetPiid(formPiid); });
}

// --- guide hands ---------------------------------------------------------------------------------

void WorldLayer::handAt(const engine::Vec2& point, int kind) {
    ArrowsSprite* arrows = ArrowsSprite::getInstance();
    arrows->showArrowsSpritePoint(_mapRoot, point, kind, false, engine::Size::ZERO, engine::Vec2::ZERO);
    arrows->removeArrowShieldNode();
    arrows->removeMaskNode();
}

// Ids below 1 are ignored. The hand stands 100 above the cloud's position.
void WorldLayer::cloudArrow(engine::Ref* boxedCpid) {
    const int cpid = boxed(boxedCpid);
    if (cpid >= 1) handAt(getCloudPosByCpid(cpid) + engine::Vec2(0, kCloudHandRaise), 0);
}

// Points at the first chapter that the given one unlocks, not at the given one. Half the island's
// size is added to reach its middle: 300 by 200 shifts the hand by 150 and 100.
void WorldLayer::smallIslandArrow(engine::Ref* boxedCpid) {
    const ZQUserChapter* chapter = myAccount != nullptr ? myAccount->getChapterByCpid(boxed(boxedCpid)) : nullptr;
    const std::vector<int> opens = chapter != nullptr ? chapter->getUnlockchapter() : std::vector<int>();
    if (opens.empty()) return;
    const engine::Size size = getIsLandSizeByCpid(opens.front());
    handAt(getPosByCpid(opens.front()) + engine::Vec2(size.width / 2, size.height / 2), 1);
}

// An id of 0 asks getExploreIslandByCpid for one; if the result is still below 1, no hand appears.
void WorldLayer::exploreSmallIslandArrow(engine::Ref* boxedCpid) {
    int cpid = boxed(boxedCpid);
    if (cpid == 0) cpid = getExploreIslandByCpid();
    if (cpid < 1) return;
    const engine::Size size = getIsLandSizeByCpid(cpid);
    handAt(getPosByCpid(cpid) + engine::Vec2(size.width / 2, size.height / 2), 1);
}

// Replaces an id of 0 and boxes the result again for cloudArrow, which also drops ids below 1.
void WorldLayer::exploreCloudArrow(engine::Ref* boxedCpid) {
    int cpid = boxed(boxedCpid);
    if (cpid == 0) cpid = getExploreChapterByCpid();
    engine::Integer* value = engine::Integer::create(cpid);
    cloudArrow(value);
}

// --- guide dialogues -----------------------------------------------------------------------------

void WorldLayer::noviceDialogue(engine::Ref* boxedId) {
    // A hidden map opens no dialogue.
    if (!isVisible()) return;
    const int id = boxed(boxedId);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    SayDialog* dialog = scene != nullptr ? SayDialog::create(id, true, id == kSecondDialogue) : nullptr;
    if (dialog == nullptr) return;
    // Captures nothing, so closing the dialogue does not depend on the layer still being there.
    dialog->setCloseCallback([](engine::Node*, int sayId) {
        GuideScriptManager* feature = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
        if (feature == nullptr) return;
        if (sayId == kFirstDialogue) {
            const ZQUserChapter* first = myAccount->getChapterByCpid(UiUtil::getGlobalValue("GLOBAL_KINGDOMS_DEFAULT_CHAPTER"));
            // When the chapter is missing or its getNew is not 1, only the script index is set;
            // otherwise script 1030000 is run.
            if (first == nullptr || first->getNew() != 1) {
                feature->setScriptIndex(1030020);
            } else {
                feature->runScript(1030000);
            }
        } else if (sayId == kSecondDialogue) {
            feature->runScript(1030100);
        }
    });
    // The dialogue belongs to the scene, not to this layer, so it does not move with the map.
    scene->addChild(dialog, kDialogueZ);
}
