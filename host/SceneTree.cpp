// The running scene as indented text for the host's "tree" command.
#include "SceneTree.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneReport.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine::host {

namespace {

// Turns a live scene graph into text. describe writes one node's line and then calls itself for
// the children, appending to a single shared string, so parents come before children, depth first.
// Class names come from each object's dynamic type, while actions and timers are asked of the
// director's action manager and scheduler node by node. describeSceneReport lists only the scene's
// direct children itself and lets reportScene append the rest.
std::string className(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter; on failure the mangled
    // name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    // Searching backwards from position 0 can match only a prefix: "engine::Label" loses 8
    // characters and becomes "Label".
    if (text.rfind("engine::", 0) == 0) text.erase(0, 8);
    return text;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::vector<Node*> drawingOrder(const Node* node) {
    // The list is copied, so sorting leaves the node's own child order alone.
    std::vector<Node*> kids = node->getChildren().data();
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        // Lower z comes first, and arrival order decides between equals: z 0 arrival 5, then z 1
        // arrival 2, then z 1 arrival 3.
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return kids;
}

// What a label or an edit box shows, as the player reads it.
std::string shownText(const Node* node) {
    if (const auto* label = dynamic_cast<const Label*>(node)) return " text \"" + label->getString() + "\"";
    if (const auto* box = dynamic_cast<const EditBox*>(node)) return " text \"" + box->getText() + "\"";
    return std::string();
}

void describe(const Node* node, int depth, std::string& out) {
    // The world point is where a "tap" reaches the node's origin: the local position alone
    // says nothing once a parent has moved or scaled.
    const Vec2 world = node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                    : node->getPosition();
    char numbers[160];
    // snprintf cuts the text to fit the buffer; the name, whose length has no bound, goes straight
    // into the string.
    std::snprintf(numbers, sizeof numbers, "tag %d at (%g, %g) world (%g, %g)", node->getTag(),
                  double(node->getPositionX()), double(node->getPositionY()), double(world.x), double(world.y));
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (!node->getName().empty()) out += "\"" + node->getName() + "\" ";
    out += className(typeid(*node)) + " " + numbers + (node->isVisible() ? " visible" : " hidden") + shownText(node);

    Director* director = Director::getInstance();
    std::vector<std::string> actions;
    for (const Action* action : director->getActionManager()->getActionsOfTarget(node))
        if (action) actions.push_back(className(typeid(*action)));
    if (!actions.empty()) out += "; actions: " + joined(actions);
    Scheduler* scheduler = director->getScheduler();
    std::vector<std::string> timers = scheduler->timerNames(node);
    // "update" goes in front, so it precedes the keyed timers.
    if (scheduler->isUpdateScheduled(node)) timers.insert(timers.begin(), "update");
    if (!timers.empty()) out += "; timers: " + joined(timers);
    out += '\n';

    for (const Node* child : drawingOrder(node)) describe(child, depth + 1, out);
}

} // namespace

std::string describeSceneTree(const Node* root) {
    if (!root) return "(no running scene)\n";
    std::string out;
    describe(root, 0, out);
    return out;
}

std::string describeSceneReport(Scene* scene) {
    // The null test must come first, since typeid on a dereferenced null pointer throws.
    if (!scene) return "scene: none\nscene: end\n";
    std::string out = "scene: running " + className(typeid(*scene)) + "\n";
    for (const Node* layer : drawingOrder(scene)) {
        out += "scene: layer " + className(typeid(*layer)) + " tag " + std::to_string(layer->getTag()) + " z " +
               std::to_string(layer->getLocalZOrder()) + (layer->isVisible() ? " visible\n" : " hidden\n");
    }
    // reportScene appends to the same string, so the closing line can be added only after it
    // returns.
    reportScene(scene, out);
    return out + "scene: end\n";
}

} // namespace engine::host
