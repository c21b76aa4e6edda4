// TownReport: the kinds of line the scene report writes, the helpers its families share, the own town's lines, and the install.
#include "Scene/Town/TownReport.h"

#include "App/Bridges/StageReporter.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Model/PetsManager.h"
#include "Model/ResearchManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Scene/Town/BuildDisplayObject.h"
#include "Scene/Town/BuildSprite.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationBuildMenu.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "Scene/Town/TownReportParts.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/LabelProgressLayer.h"

#include "engine/events/Touch.h"
#include "engine/scene/Covering.h"
#include "engine/scene/Director.h"
#include "engine/scene/SceneReport.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <utility>

namespace TownReport {

// The list is built on the first call and the same vector is handed out by reference from then on.
// Nothing in the writers reads these rows: they put their lines together by hand, so a new or
// changed line needs its row changed here as well. One opening may have several rows: "building
// bdid" has a long form for the own town and a short one for a visited town.
const std::vector<const char*>& lineKinds() {
    // One row per kind, in the order the report writes them; engine/README.md lists the same forms.
    static const std::vector<const char*> kinds = {
        // the own town
        "town buildings <n> pets <m>",
        "building bdid <b> id <buildingid> type <btid> level <l> at <x> <y>[ covered][ stock <n>][ name <key> \"<text>\"]",
        "bar food|gcoin|heart|energy|gems|workqueue <value>[ at <x> <y>]",
        "menu button <type> at <x> <y>[ caption <key> text \"<text>\"]",
        "countdown research <riid> <seconds>",
        "countdown breeding <upid> <seconds>",
        // the open windows
        "window <class> name \"<name>\" tag <t>",
        "window title \"<title>\"",
        "dialog text \"<text>\"",
        "window button tag <t> at <x> <y>[ name <name>][ text \"<caption>\"]",
        "window button name <name> at <x> <y>[ text \"<caption>\"]",
        "window close at <x> <y>",
        "caption <key> at <x> <y> text \"<text>\"[ grey]",
        "edit box at <x> <y>[ editing] text \"<text>\"",
        "countdown <class> <seconds>",
        "goods <goodsid> at <x> <y>",
        "fusion main at <x> <y>",
        "fusion slot <i> at <x> <y>",
        "fusion button at <x> <y>",
        "window pet <upid> at <x> <y>[ chosen]",
        "window form <piid> at <x> <y>",
        "partner row pet <upid> at <x> <y>",
        "partner row friend \"<name>\" at <x> <y>",
        "feed button at <x> <y>",
        "toast \"<text>\"",
        "hatch egg at <x> <y>",
        "hatch card at <x> <y>",
        // the road beyond the town
        "hud button map|task|friends|chat|feed|home at <x> <y>",
        "map island <tag> at <x> <y>",
        "map cloud <tag> at <x> <y>",
        "map gift <cpid> at <x> <y>[ opened]",
        "adventure percent <p>[ tame on|off at <x> <y>]",
        "battle speed at <x> <y> label \"<label>\"",
        "battle auto at <x> <y> label \"<label>\" on|off",
        "battle result button at <x> <y>",
        "victory pet <i> id <piid> at <x> <y>[ selected]",
        "battle tame card at <x> <y>",
        "task <tkid> button at <x> <y>[ grey]",
        "kingdom row <index> at <x> <y>",
        // the social side
        "friend row <uid> at <x> <y>",
        "player menu <index> <key> at <x> <y> text \"<text>\"",
        "visit owner <uid> name \"<name>\"",
        "building bdid <b> at <x> <y>[ name <key> \"<text>\"]",
        "water bdid <b> at <x> <y>[ grey]",
        "chat box at <x> <y>[ editing]",
        "chat send at <x> <y>",
        "chat row <i> name \"<name>\" text \"<text>\"",
        "chat ticker name \"<name>\" text \"<text>\"",
        // the tutorial
        "cartoon page <p> waiting at <x> <y>",
        "cartoon page <p> playing",
        "choice card <i> id <id> at <x> <y>[ selected]",
        "choice ok at <x> <y>",
        "hand at <x> <y>",
        "dialogue <id> at <x> <y> line <i> of <n> text \"<text>\"",
        "tutorial stage <s> step <id>",
    };
    return kinds;
}

// Both callbacks capture nothing and look everything up when they run, so a report shows the state
// at the moment it is asked for, not at install time.
void install() {
    engine::setSceneReporter([](engine::Scene* scene, std::string& out) {
        // The cast of a null scene gives null too, so this branch needs no null check of its own;
        // a scene of another class skips the own town and the road but still gets the lines below.
        if (auto* town = dynamic_cast<OperationScene*>(scene)) {
            townreport::describeTown(*town, out);
            townreport::describeRoad(*town, out);
        }
        if (scene != nullptr) townreport::describeVisit(*scene, out);
        // The windows, friends and chat writers take no scene, so they run even when there is
        // none; the writers that take a reference are guarded, since a null scene must not be
        // dereferenced.
        townreport::describeWindows(out);
        if (scene != nullptr) townreport::describeHatch(*scene, out);
        townreport::describeFriends(out);
        townreport::describeChat(out);
        if (scene != nullptr) townreport::describeTutorial(*scene, out);
    });
    // A toast may go before anyone asks for the scene: its line is logged as it shows.
    ClewFont::setShownObserver([](const std::string& text) { StageReporter::report("toast " + townreport::quoted(text)); });
}

}  // namespace TownReport

namespace townreport {

std::string className(const engine::Node& node) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. The typeid
    // of a reference gives the object's own class, not Node: a mangled "12ButtonNormal" comes out
    // as "ButtonNormal".
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the mangled name is returned. Either way the characters are copied into
    // the returned string before the buffer is freed.
    return status == 0 && name ? name.get() : typeid(node).name();
}

// For example, (512.5, 300) gives "512.5 300.0".
std::string point(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", double(p.x), double(p.y));
    return text;
}

// The leading blank lets callers append this straight after a word, so they add none themselves.
std::string at(const engine::Vec2& p) { return " at " + point(p); }

// An empty text still gives a pair of quotes, so the field keeps its place in the line.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The conversion starts from the node's own space, whose origin is its lower left corner: a node
// of 100 by 40 is asked for (50, 20). The node is read unchecked, so callers must not pass null.
engine::Vec2 middleOnScreen(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool shown(const engine::Node* node) {
    // A node taken off the stage (a closed menu's list its owner still holds) takes no touch.
    if (node == nullptr || !node->isRunning()) return false;
    // The walk goes up to the root because a hidden ancestor, or something drawn over an ancestor,
    // hides this node as well; one failing level is enough for false.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible() || engine::coveredBySibling(node)) return false;
    }
    return true;
}

// The edges count as inside. This tests the point alone; whether a node is visible or covered is
// for shown() to tell.
bool onScreen(const engine::Vec2& p) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

// This reads the text table backwards, from words to keys, by scanning all of it on each call.
// Several keys may carry the same words, so the result can hold more than one.
std::set<std::string> keysOfText(const std::string& text) {
    std::set<std::string> keys;  // a table may name a key twice
    const rapidjson::Value& texts = ScDataManager::getInstance()->getTextSC();
    // An empty text would otherwise match each key whose text is empty, and GetObject may be
    // called on a JSON object only.
    if (text.empty() || !texts.IsObject()) return keys;
    for (const auto& member : texts.GetObject()) {
        // The type check must come first, as GetString is valid for string values only.
        if (member.value.IsString() && text == member.value.GetString()) keys.insert(member.name.GetString());
    }
    return keys;
}

// The result starts with a blank, or is empty when record, kind or key is missing, so callers
// append it without a check. A key "farm" with the text "Farm" would add: name farm "Farm".
std::string buildingName(const ZQUserBuilding* record) {
    const ZQBuildingType* kind = record != nullptr ? record->getBuildingType() : nullptr;
    if (kind == nullptr || kind->getName().empty()) return std::string();
    return " name " + kind->getName() + " " + quoted(text(kind->getName()));
}

namespace {

// The research and the breeding that run, by the seconds they have left.
void countdowns(std::string& out) {
    if (myAccount == nullptr) return;
    // The time is read once, so all count-downs of one report are measured against the same
    // moment.
    const int now = TimeManager::getInstance()->getCurrentTime();
    if (const ResearchManager* research = myAccount->getPResearchManager()) {
        for (const ZQResearchInfoLevel* record : research->getCurrentResearchInfoLevel()) {
            // A finish time already passed counts as 0: finish 1000 at time 1030 writes 0, not
            // -30.
            out += "scene: countdown research " + std::to_string(record->getRiid()) + " " +
                   std::to_string(std::max(0, record->getFinishtime() - now)) + "\n";
        }
    }
    // An upid of 0 or less means no breeding to report.
    if (const PetsManager* pets = myAccount->getPetsManager(); pets != nullptr && pets->getUpid() > 0) {
        out += "scene: countdown breeding " + std::to_string(pets->getUpid()) + " " +
               std::to_string(std::max(0, pets->getFinishtime() - now)) + "\n";
    }
}

}  // namespace

// Without a town layer nothing is written, not even bars or count-downs. With one, buildings and
// menu need the town to be shown, bars are checked one by one, and count-downs are written
// regardless.
void describeTown(OperationScene& scene, std::string& out) {
    OperationLayer* town = scene.getOperationLayer();
    if (town == nullptr) return;
    const auto& buildings = town->getBuildArr();
    // The world map hides the town: its buildings and their row are then neither seen nor touched.
    if (shown(town)) {
        // The count takes in the fixed buildings and those out of sight, so it can exceed the
        // number of building lines: 12 placed and 3 fixed give 15, though perhaps 5 are on screen.
        out += "scene: town buildings " + std::to_string(buildings.size() + town->getFixedBuildSprites().size()) + " pets " +
               std::to_string(town->getSoldiers().size()) + "\n";
        for (BuildDisplayObject* building : buildings) {
            const ZQUserBuilding* record = building->getUserBuilding();
            const ZQBuilding* row = record != nullptr ? record->getBuilding() : nullptr;
            const BuildSprite* sprite = building->getBuildSprite();
            const engine::Node* map = sprite != nullptr ? sprite->getParent() : nullptr;
            // Without a sprite on a parent there is no space to convert the position from, so the
            // building is left out.
            if (map == nullptr) continue;
            // A sprite's position is given in its parent's space, so the parent converts it. The
            // point is the sprite's position, not its middle.
            const engine::Vec2 where = map->convertToWorldSpace(sprite->getPosition());
            if (!onScreen(where)) continue;
            // A pet that takes a tap stops to cheer: tapping it again and again keeps it in front.
            engine::Touch probe;
            probe.setTouchInfo(0, engine::Director::getInstance()->convertToUI(where), where);
            // Missing records write 0 for id, type and level. A covered building is still listed,
            // with the word added. "stock 0" is a factory with nothing in store; no stock part
            // means the building is no factory or has no record.
            out += "scene: building bdid " + std::to_string(building->getBuildDisBdid()) + " id " +
                   std::to_string(row != nullptr ? row->getBuildingid() : 0) + " type " +
                   std::to_string(record != nullptr ? record->getBtid() : 0) + " level " +
                   std::to_string(row != nullptr ? row->getLevel() : 0) + at(where) +
                   (town->tapTakenInFront(building, &probe) ? " covered" : "") +
                   (record != nullptr && record->isFactory() ? " stock " + std::to_string(record->getProductResource()) : "") +
                   buildingName(record) + "\n";
        }
    }
    if (const OperationUILayer* hud = scene.getUILayer()) {
        const HudBarValues bars = hud->getBarValues();
        // Names and bars are matched by index alone: entry 2, "heart", goes with getBar(2). A
        // change of order here must follow the display's.
        const std::pair<const char*, int> values[] = {{"food", bars.food},     {"gcoin", bars.gcoin}, {"heart", bars.heart},
                                                      {"energy", bars.energy}, {"gems", bars.gems},   {"workqueue", bars.workQueue}};
        // In the display's bar order; a bar's point is where a tap opens what it leads to.
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
            const auto& [name, value] = values[i];
            const LabelProgressLayer* bar = hud->getBar(i);
            // A negative value or a hidden bar drops the line, while a value whose bar is null is
            // kept and written without a point.
            if (value < 0 || (bar != nullptr && !shown(bar))) continue;
            out += std::string("scene: bar ") + name + " " + std::to_string(value);
            if (bar != nullptr) out += at(middleOnScreen(bar));
            out += "\n";
        }
    }
    if (const OperationBuildMenu* menu = town->getBuildMenu(); menu != nullptr && shown(town)) {
        for (const ButtonNormal* button : menu->getButtons()) {
            out += "scene: menu button " + std::to_string(button->getTag()) + at(middleOnScreen(button));
            // The caption comes from the key that belongs to the button's tag, not from the
            // button's label; a tag without a key gets no caption part.
            if (const std::string key = OperationBuildMenu::getOpeationTitleKey(button->getTag()); !key.empty()) {
                out += " caption " + key + " text " + quoted(text(key));
            }
            out += "\n";
        }
    }
    // This stands outside the checks for a shown town, so the count-downs are reported while the
    // world map is open too.
    countdowns(out);
}

}  // namespace townreport
