// The explorer's invariants: balances, the ages of waits and of the touch lock, and the scene report's points.
#include "ExplorerChecks.h"

#include "Foundation/ScaleFactor.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "UI/BaseWindow.h"
#include "UI/LoadTouchDevour.h"
#include "UI/LoadingSprite.h"
#include "UI/WindowManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneReport.h"
#include "engine/text/Label.h"
#include "platform/TouchEntries.h"

#include <cxxabi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <typeinfo>

namespace explorer {

namespace {

// The name lookup uses the kind's value as an index, so the rows must stay in the order of the
// enum.
constexpr std::array<std::pair<Broken, const char*>, 9> kNames = {{
    {Broken::None, "none"},
    {Broken::NegativeBalance, "negative-balance"},
    {Broken::RepeatedAnswerCredits, "repeated-answer-credits"},
    {Broken::CreditWithoutRequest, "credit-without-request"},
    {Broken::TouchLockStuck, "touch-lock-stuck"},
    {Broken::WaitTooOld, "wait-too-old"},
    {Broken::NoWayOut, "no-way-out"},
    {Broken::FrameStuck, "frame-stuck"},
    {Broken::Crash, "crash"},
}};
// This checks the number of rows, not their order, and relies on Crash being the last kind. Put a
// new kind before Crash, with its row at the same place here.
static_assert(kNames.size() == static_cast<size_t>(Broken::Crash) + 1, "one name per kind");

// A node is on show only if its ancestors are visible too. Null gives true, since the loop never
// runs, so test for null first.
bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The spinners shown, but not the overlay's own.
void collectSpinners(engine::Node* node, const engine::Node* overlay, std::vector<engine::Node*>& out) {
    // A hidden node ends the descent, because nothing below it can be seen. Stopping at the
    // overlay keeps its own spinner from being counted as a second wait.
    if (node == nullptr || node == overlay || !node->isVisible()) return;
    if (dynamic_cast<LoadingSprite*>(node) != nullptr) out.push_back(node);
    for (engine::Node* child : node->getChildren()) collectSpinners(child, overlay, out);
}

std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

// The index is not checked, so the value must be one of the listed kinds.
const char* name(Broken b) { return kNames[static_cast<size_t>(b)].second; }

// Unknown text gives None, the same as the text "none", so a caller cannot tell a misspelled name
// from it.
Broken brokenFromName(const std::string& text) {
    for (const auto& [kind, n] : kNames) {
        if (text == n) return kind;
    }
    return Broken::None;
}

std::string classOf(const engine::Node& node) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer has to release it with free.
    // If demangling fails, the raw type name is returned. The string is built before the buffer is
    // released.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : typeid(node).name();
}

namespace {

void collectTexts(const engine::Node* node, std::vector<std::string>& out) {
    // Testing the count on entry is enough to keep the limit of four, as each call adds at most
    // one text before it descends.
    if (node == nullptr || !node->isVisible() || out.size() >= 4) return;
    if (const auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && !label->getString().empty()) {
        out.push_back(label->getString().substr(0, 60));
    }
    for (const engine::Node* child : node->getChildren()) collectTexts(child, out);
}

}  // namespace

std::string textsOf(const engine::Node* node) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    std::string out;
    // The first text brings only its opening quote and later ones a comma as well, giving "Play",
    // "Shop". With no texts the result is empty, which track relies on to leave out the brackets.
    for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out;
}

// Climbs from the node, itself included, to the nearest window. If there is none, it names the
// ancestor directly under the scene, noted on the way up.
std::string ownerOf(const engine::Node* node) {
    const engine::Node* layer = nullptr;
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (dynamic_cast<const BaseWindow*>(n) != nullptr) return classOf(*n);
        if (n->getParent() != nullptr && dynamic_cast<const engine::Scene*>(n->getParent()) != nullptr) layer = n;
    }
    return layer != nullptr ? classOf(*layer) : std::string("the scene");
}

// --- balances ---------------------------------------------------------------------------------

Balances Balances::ofPlayer() {
    Balances b;
    // With no account the map stays empty. Comparisons read a missing key as 0, so the first
    // balances after that show up as gains.
    if (myAccount == nullptr) return b;
    const ZQAccount& me = *myAccount;
    b.values["gcoin"] = me.getGcoin();
    b.values["food"] = me.getFood();
    b.values["gems"] = me.getGems();
    b.values["heart"] = me.getHeart();
    b.values["energy"] = me.getChicken();
    if (const ItemManager* items = me.getItemManager()) {
        for (const ZQUserItem* item : items->getUserItemVector()) {
            // Adds rather than assigns, so several entries with the same id are summed: 2 and 3
            // give 5.
            if (item != nullptr) b.values["item " + std::to_string(item->getIiid())] += item->getValue();
        }
    }
    if (const PetsManager* pets = me.getPetsManager()) b.values["pets"] = static_cast<int>(pets->myPetBreedInfoAllVector.size());
    return b;
}

std::string Balances::changesFrom(const Balances& before) const {
    // Keys from both sides are needed, or an item that is gone altogether would not show. If item
    // 7 went from 3 to nothing, the text is "item 7 -3".
    std::set<std::string> keys;
    for (const auto& [k, v] : values) keys.insert(k);
    for (const auto& [k, v] : before.values) keys.insert(k);
    std::string out;
    for (const std::string& k : keys) {
        const auto now = values.find(k);
        const auto was = before.values.find(k);
        const int a = now != values.end() ? now->second : 0;
        const int b = was != before.values.end() ? was->second : 0;
        if (a == b) continue;
        // A loss already carries its minus from to_string; only the plus has to be added.
        out += (out.empty() ? "" : ", ") + k + (a > b ? " +" : " ") + std::to_string(a - b);
    }
    return out;
}

bool Balances::gainedOn(const Balances& before) const {
    for (const auto& [k, v] : values) {
        const auto was = before.values.find(k);
        // A key that was absent before counts as 0, so a new item with a positive value is a gain.
        // Losses are passed over.
        if (v > (was != before.values.end() ? was->second : 0)) return true;
    }
    return false;
}

std::optional<std::string> Balances::negative() const {
    for (const auto& [k, v] : values) {
        if (v < 0) return k + " is " + std::to_string(v);
    }
    return std::nullopt;
}

// --- waits and the touch lock -----------------------------------------------------------------

Failure WaitWatch::check(engine::Scene* scene, double now, bool lookForSpinners) {
    // A lock is normal while a finger is down, so only the time without any touch is measured. One
    // check that finds a touch or no lock starts the time afresh.
    if (ScaleFactor::getInstance()->touchLock != 0 && engine::platform::getActiveTouchIds().empty()) {
        if (!_lockAlone) _lockAlone = now;
        if (now - *_lockAlone > _lockLimit) {
            return {Broken::TouchLockStuck,
                    "the touch lock held " + fixed(now - *_lockAlone) + " s with no touch down (top: " +
                        (WindowManager::getInstance()->getTopWindow() != nullptr
                             ? classOf(*WindowManager::getInstance()->getTopWindow())
                             : std::string("no window")) +
                        ")"};
        }
    } else {
        _lockAlone.reset();
    }
    engine::Node* overlay = LoadTouchDevour::getInstace()->getOverlay();
    std::vector<engine::Node*> overlays;
    // The overlay counts only while attached and visible all the way up. Otherwise the empty list
    // passed to track ends its wait.
    if (overlay != nullptr && overlay->getParent() != nullptr && shown(overlay)) overlays.push_back(overlay);
    track(overlays, true, now);
    // When the search is skipped, the spinners already known stay in the map and keep ageing in
    // the loop below.
    if (lookForSpinners) {
        std::vector<engine::Node*> spinners;
        collectSpinners(scene, overlay, spinners);
        track(spinners, false, now);
    }
    // Overlays come first, so if both kinds are too old, the overlay is the one reported.
    for (const auto* waits : {&_overlays, &_spinners}) {
        for (const auto& [w, wait] : *waits) {
            if (now - wait.since > _waitLimit) {
                return {Broken::WaitTooOld, wait.owner + " stood " + fixed(now - wait.since) + " s (limit " + fixed(_waitLimit) + " s)"};
            }
        }
    }
    return {};
}

// Makes the map match the nodes found now. Known nodes keep their start time and owner, new ones
// start at this moment, and the rest are released and dropped.
void WaitWatch::track(const std::vector<engine::Node*>& found, bool overlays, double now) {
    std::map<engine::Node*, Wait>& waits = overlays ? _overlays : _spinners;
    std::map<engine::Node*, Wait> kept;
    for (engine::Node* w : found) {
        if (auto it = waits.find(w); it != waits.end()) {
            // Moves the entry together with the reference held on its node, so there is no second
            // retain and the release below does not touch it.
            kept.insert(waits.extract(it));
            continue;
        }
        // The overlay is a bare node on the scene: what brought it up is what tells it apart.
        const std::string texts = textsOf(w);
        // The parent's first child is taken as what the overlay covers. If that is the overlay
        // itself, the text says "the scene".
        const engine::Node* under = w->getParent() != nullptr && !w->getParent()->getChildren().empty()
                                        ? w->getParent()->getChildren().front()
                                        : nullptr;
        const std::string owner = overlays ? "the wait overlay" + (texts.empty() ? "" : " (" + texts + ")") + " over " +
                                                 (under != nullptr && under != w ? classOf(*under) : std::string("the scene"))
                                           : "a spinner in " + ownerOf(w);
        // Holding the node keeps its address from being reused. Otherwise a new node at the same
        // address would inherit the age of an old wait.
        w->retain();
        kept[w] = {now, owner + (_context.empty() ? "" : ", up since " + _context)};
    }
    // Only nodes that were not found again are left here, so each gives up the one reference taken
    // when it was first seen.
    for (auto& [w, wait] : waits) w->release();
    waits.swap(kept);
}

void WaitWatch::forget() {
    for (auto* waits : {&_overlays, &_spinners}) {
        // Release has to come before clear, which would drop the pointers and leave the nodes
        // held.
        for (auto& [w, wait] : *waits) w->release();
        waits->clear();
    }
    _lockAlone.reset();
}

// --- the scene report -------------------------------------------------------------------------

std::vector<ReportPoint> reportPoints(engine::Scene* scene) {
    std::vector<ReportPoint> points;
    std::string text;
    if (scene == nullptr || !engine::reportScene(scene, text)) return points;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Tries each " at " in the line, since a text in it may contain the word too. If no two
        // numbers follow, that place is skipped and the search goes on behind it.
        for (std::size_t at = line.find(" at "); at != std::string::npos; at = line.find(" at ", at + 4)) {
            float x = 0, y = 0;
            int used = 0;
            // "%n" is not part of the returned count, so 2 means that both numbers were read. For
            // " at 12.5 40" the point is (12.5, 40), stored with its whole line.
            if (std::sscanf(line.c_str() + at + 4, "%f %f%n", &x, &y, &used) == 2 && used > 0) {
                points.push_back({x, y, line});
            }
        }
    }
    return points;
}

}  // namespace explorer
