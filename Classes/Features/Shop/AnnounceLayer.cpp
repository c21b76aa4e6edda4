// AnnounceLayer: the announcement cards and their taps.
#include "Features/Shop/AnnounceLayer.h"

#include <string>

#include "Features/Shop/PetAnnounceInfo.h"
#include "Foundation/Shorthands.h"
#include "Model/AnnounceManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"

namespace {

// Builds the announcement tab's cards and answers taps on them. The list is read from the
// account's announcement manager; each record's type decides both the row height and the card
// drawn for it, so the two choices must stay in step. A tap goes by index into the stored list and
// opens the text dialog or the shop.
const engine::Color3B kCard{90, 170, 197};
const engine::Color3B kHot{173, 51, 51};
constexpr int kHighlighted = 2;

}  // namespace

// --- the card ---------------------------------------------------------------------------------

std::string PetannounceCell::endText(const ZQAnnounce* announce) {
    return text("TXT_BASE_END_TIME") + ": " + UiUtil::timeStringFromSecond(announce->getEndtime() - now(), 1);
}

bool PetannounceCell::initNewCell(ZQAnnounce* announce) {
    if (announce == nullptr) return false;
    // Held before the type is looked at, so the empty cards keep their record too.
    hold(announce);
    if (announce->getType() == 1) return initWithCell(kCard, engine::Size(s(723), s(105)), 1, 7, 7, 6, 7, 4);
    if (announce->getType() != 0) return engine::Node::init();

    engine::Label* title = activity_lists::layoutCard(this, announce->getTitle(), announce->getSubtitle());
    if (title == nullptr) return false;
    if (announce->getState() == kHighlighted) {
        if (engine::Label* hot = UiUtil::createWithBMFont(text("TXT_BASE_HOT"), 20, kHot)) {
            hot->setAnchorPoint(engine::Vec2(0, 1));
            // The label starts 15 units after the title as drawn: with x 20, width 200 and scale
            // 0.5, that is 120 plus the gap.
            hot->setPosition(title->getPositionX() + title->getContentSize().width * title->getScale() + s(15),
                             title->getPositionY());
            hot->setName("hot");
            addChild(hot);
        }
    }
    // An announcement whose end time is now or past gets no countdown.
    if (announce->getEndtime() - now() > 0) activity_lists::addCountdown(this, endText(announce));
    return true;
}

// --- the layer --------------------------------------------------------------------------------

AnnounceLayer* AnnounceLayer::createAnnounceLayer() { return make<AnnounceLayer>(); }

std::vector<ZQAnnounce*> AnnounceLayer::listNow() const {
    // Without an account or a manager the list is empty.
    AnnounceManager* manager = myAccount != nullptr ? myAccount->getPAnnounceManager() : nullptr;
    return manager != nullptr ? manager->getAnnounceScVector() : std::vector<ZQAnnounce*>{};
}

float AnnounceLayer::rowHeightOf(const ZQAnnounce* announce) const {
    return announce->getType() == 0 ? activity_lists::rowHeight(announce->getSubtitle()) : s(130);
}

void AnnounceLayer::doClickThing(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _list.size()) return;
    ZQAnnounce* announce = _list[static_cast<size_t>(index)];
    // Text wins: an announcement that has content opens it even when it also leads to the shop.
    if (!announce->getContent().empty()) {
        if (PetAnnounceInfo* info = PetAnnounceInfo::createObject(announce)) info->addAtSceneCenter(true, true);
        return;
    }
    if (PetAnnounceInfo::leadsToShop(announce)) PetAnnounceInfo::openShop(announce->getGotoid1());
}
