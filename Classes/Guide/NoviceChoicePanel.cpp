// NoviceChoicePanel: laying out the cards, the OK button, the talk sprite and the speech box of a choice panel.
#include "Guide/NoviceChoicePanel.h"

#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Guide/PlayerTalkSprite.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/ChooseHeroButton.h"
#include "UI/DialogBox.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kCardGap = 18.f;    // between cards and from the right edge
constexpr float kCardsTop = 48.f;   // from the top edge
constexpr float kOkBelowCards = 30.f + 32.f;
const engine::Size kOk(166.f, 64.f);
const engine::Color3B kOkIdle(143, 143, 143);
const engine::Color3B kOkChosen(126, 210, 34);

}  // namespace

engine::Size NoviceChoicePanel::cardSize() { return engine::Size(s(kCardWidth), s(kCardHeight)); }

std::vector<int> NoviceChoicePanel::globalList(const std::string& key) {
    return UiUtil::parseSeparatedByString(ScDataManager::getInstance()->getGlobalValueByKey(key));
}

// Goes through the cards in the order they were added, which is from right to left on screen.
ChooseHeroButton* NoviceChoicePanel::selectedCard() const {
    for (ChooseHeroButton* card : _cards) {
        if (card->getSelected()) return card;
    }
    return nullptr;
}

void NoviceChoicePanel::addCards(const std::vector<ChooseHeroButton*>& cards) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    int index = 0;
    float x = 0.f;
    for (ChooseHeroButton* card : cards) {
        // Nulls are passed over before the index moves, so they leave neither a gap in the row nor
        // one in the tags: the list A, null, B gives A tag 0 and B tag 1.
        if (card == nullptr) continue;
        const engine::Size size = card->getContentSize();
        // The first card fixes the row for the rest. At scale 1 in a 960 x 640 window, a 202 x 253
        // card stands at x = 960 - 18 - 202 = 740 and y = 640 - 48 - 253 = 339.
        if (index == 0) {
            x = win.width - s(kCardGap) - size.width;
            _cardY = win.height - s(kCardsTop) - size.height;
        }
        card->setIsPlayerSound(false);
        card->setPosition(x, _cardY);
        card->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) chooseCard(dynamic_cast<ChooseHeroButton*>(sender));
        });
        addChild(card, kCardZ, index);
        _cards.push_back(card);
        // Steps left by this card's own width, to 740 - 18 - 202 = 520 in the example above, so
        // the gaps stay even as long as the cards are equally wide.
        x -= s(kCardGap) + size.width;
        ++index;
    }
}

void NoviceChoicePanel::addOkButton(float fromRight) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    _ok = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kOk.width), s(kOk.height)), kOkIdle,
                               text("TXT_BASE_OK"), -1);
    if (_ok == nullptr) return;
    // Call addCards first, since the button hangs below the row it laid out: 339 - 62 = 277 in the
    // example above. Without cards the top margin stands in for the row, giving 640 - 48 - 62 =
    // 530.
    const float cardsY = _cards.empty() ? win.height - s(kCardsTop) : _cardY;
    _ok->setPosition(win.width - s(fromRight), cardsY - s(kOkBelowCards));
    _ok->addTouchEndedListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) confirm();
    });
    addChild(_ok, kCardZ);
}

void NoviceChoicePanel::addTalkSprite(const std::string& file) {
    _talk = PlayerTalkSprite::createPlayerTalkSprite(file, 0);
    if (_talk == nullptr) return;
    addChild(_talk, kTalkZ);
    _talk->showAction(true);
}

void NoviceChoicePanel::addBox(int ppid, const std::string& textKey) {
    const PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    const ZQPeopleInfo* person = people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
    // An unknown person still gets a box with the text; it has an empty photo name and no title.
    _box = DialogBox::createLogBox(DirectionRight, person != nullptr ? person->getRsphoto() : std::string(), 0,
                                   text(textKey));
    if (_box == nullptr) return;
    if (person != nullptr) _box->createTiled(text(person->getName()));
    addChild(_box, kBoxZ);
}

// Does nothing when addOkButton was not called or could not make the button.
void NoviceChoicePanel::turnOkGreen() {
    if (_ok != nullptr) _ok->setColor(kOkChosen);
}
