// PetAnnounceInfo: the layout, the countdown and the go button.
#include "Features/Shop/PetAnnounceInfo.h"

#include <new>
#include <string>

#include "Features/Shop/RecordListLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Model/ModelShorthands.h"
#include "Model/TimeManager.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQAnnounce.h"
#include "UI/ButtonNormal.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "engine/text/Label.h"

namespace {

// Lays out one announcement and keeps its countdown running until the end time. initwithobject
// takes the window and panel from activity_lists::layoutDetail, adds the text, title, time label
// and, where there is a target, a button, then calls timeUpdate once and schedules it every second
// if time is left. The button's tag carries the state between the two halves: timeUpdate changes
// it at the end, and btnClickCallBack reads it to choose between a toast and acting on the
// announcement.
const engine::Color3B kDark{51, 51, 51};
const engine::Color3B kGrey{102, 102, 102};
const engine::Color3B kRed{173, 51, 51};
const engine::Color3B kBlue{90, 170, 197};
const engine::Color3B kOff{143, 143, 143};

// Either a target name or a URL is enough to give the window its button and the shorter text area.
bool leadsNowhere(const ZQAnnounce* a) { return a->getGoto().empty() && a->getGotourl().empty(); }

}  // namespace

void PetAnnounceInfo::openShop(int goodsClass) {
    if (ShopLayer* shop = ShopLayer::createShopLayer(0, goodsClass, 0, false)) shop->addAtSceneCenter(true, true);
}

bool PetAnnounceInfo::leadsToShop(const ZQAnnounce* announce) { return announce->getGoto() == "FUNCTION_SHOP"; }

PetAnnounceInfo* PetAnnounceInfo::createObject(ZQAnnounce* announce) {
    if (announce == nullptr) return nullptr;
    auto* window = new (std::nothrow) PetAnnounceInfo();
    if (window == nullptr) return nullptr;
    if (!window->initwithobject(announce)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetAnnounceInfo::~PetAnnounceInfo() {
    unschedule(ENGINE_SEL_SCHEDULE(PetAnnounceInfo::timeUpdate));
    if (_announce != nullptr) _announce->release();
}

std::string PetAnnounceInfo::endText() const {
    return text("TXT_BASE_END_TIME") + ": " + UiUtil::timeStringFromSecond(_announce->getEndtime() - now(), 1);
}

bool PetAnnounceInfo::initwithobject(ZQAnnounce* announce) {
    // Retained before any step that can fail, so the release in the destructor is balanced even
    // when createObject drops a half-built window.
    _announce = announce;
    _announce->retain();
    engine::Node* panel = activity_lists::layoutDetail(this, kName);
    if (panel == nullptr) return false;
    const engine::Size panelSize = panel->getContentSize();
    const engine::Size c = content->getContentSize();

    const bool tall = leadsNowhere(announce);
    // Without a button the text area is 378 high and starts at the panel's bottom. With one it is
    // 287 high and starts at 94: the 64 high button sits 15 above the bottom, ends at 79 and
    // leaves another 15 below the text.
    const engine::Size view(panelSize.width - s(44), s(tall ? 378 : 287));
    engine::Label* body = UiUtil::createTTF(text(announce->getContent()), UiUtil::getSystemSize(18), kGrey,
                                            engine::Size(view.width - s(5), 0));
    if (body == nullptr) return false;
    body->setAnchorPoint(engine::Vec2::ZERO);
    body->setPosition(s(4), 0);
    body->setName("showTXT");
    auto* node = engine::Node::create();
    // The scrolled node takes its height from the laid-out label, so the label has to be made
    // first.
    node->setContentSize(engine::Size(view.width, body->getContentSize().height));
    node->addChild(body);
    ScrollViewPet* scroll = ScrollViewPet::create(view, node);
    if (scroll == nullptr) return false;
    scroll->setName("scroll");
    scroll->setPosition(s(14), tall ? 0 : s(94));
    scroll->setDirection(ScrollViewPet::kDirectionVertical);
    // Starts at the top of the text, since y grows upwards. Before scaling, a 500 high text in the
    // 287 view gets an offset of -213; a 100 high text gets 187, which puts it against the top
    // edge instead of the bottom.
    scroll->setContentOffset(engine::Vec2(0, view.height - node->getContentSize().height));
    panel->addChild(scroll, 12);

    engine::Label* title =
        UiUtil::createTTF(text(announce->getTitle()), UiUtil::getSystemSize(24), kDark, engine::Size(s(630), 0));
    if (title != nullptr) {
        title->setAnchorPoint(engine::Vec2(0, 1));
        title->setPosition(s(12), c.height - s(12));
        title->setName("title");
        content->addChild(title);
    }
    engine::Label* time = UiUtil::createWithBMFont(endText(), 18, kGrey);
    if (time == nullptr) return false;
    time->setName("timeLb");
    time->setLineHeight(s(11));
    time->setAnchorPoint(engine::Vec2(0, 0.5f));
    time->setPosition(s(12), s(430));
    content->addChild(time);

    if (!tall) {
        ButtonNormal* go = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(s(166), s(64)), kBlue,
                                                text("TXT_SHOW_ME"), -1);
        if (go != nullptr) {
            go->setName("myBtn");
            go->setTag(kRunningTag);
            go->setPosition(c.width / 2, s(15) + go->getContentSize().height / 2);
            go->addTouchEndedListener([this](engine::Ref* sender, TouchType) { btnClickCallBack(sender); });
            content->addChild(go);
        }
    }
    // Run by hand so that an announcement that is already over opens in its ended state. It finds
    // the label and the button by name, so both must have been added before this call.
    timeUpdate(0);
    // Same limit as in timeUpdate: with less than one second left the ended state is already
    // showing and no timer is started.
    if (announce->getEndtime() - now() >= 1) schedule(ENGINE_SEL_SCHEDULE(PetAnnounceInfo::timeUpdate), 1.0f);
    return true;
}

void PetAnnounceInfo::timeUpdate(float /*dt*/) {
    auto* time = dynamic_cast<engine::Label*>(content->getChildByName("timeLb"));
    if (time == nullptr) return;
    // One second left still counts as running; at 0 or below the window switches to its ended
    // state, once, because the timer is stopped below.
    if (_announce->getEndtime() - now() >= 1) {
        time->setString(endText());
        return;
    }
    time->setString(text("TXT_ANNOUNCE_ENDS_TIPS"));
    time->setColor(kRed);
    unschedule(ENGINE_SEL_SCHEDULE(PetAnnounceInfo::timeUpdate));
    // The button is missing when the announcement leads nowhere, so the lookup may give null.
    if (auto* go = dynamic_cast<ButtonNormal*>(content->getChildByName("myBtn"))) {
        go->setColor(kOff);
        // The button stays touchable; the new tag makes later taps show the ended message and
        // leave the window open.
        go->setTag(kEndedTag);
    }
}

void PetAnnounceInfo::btnClickCallBack(engine::Ref* sender) {
    auto* go = dynamic_cast<engine::Node*>(sender);
    if (go == nullptr) return;
    if (go->getTag() == kEndedTag) {
        toast(text("TXT_ANNOUNCE_ENDS_TIPS"), engine::Color3B(255, 0, 0));
        return;
    }
    // The announcement is read before the window is removed, because removal may drop the last
    // reference to the window and with it the retained announcement.
    if (leadsToShop(_announce)) openShop(_announce->getGotoid1());
    removeWindowFromParent();
}
