// DoPetLoveUi: building the partner choice page, the offers request and reply, the partner list, the buttons, the breeding and the tutorial cues.
#include "Features/Building/DoPetLoveUi.h"

#include <string>

#include "Features/Building/FinishNowDialog.h"
#include "Features/Building/LoveMainUi.h"
#include "Features/Building/LovePieces.h"
#include "Features/Fusion/ImageAndNumNode.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ZBase64.h"
#include "Model/ItemManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/LoadingSprite.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_function.pb.h"

using love::s;
using love::loveLevelOf;
using love::text;
using love::withNumber;

namespace {

// Layout, in reference units.
constexpr float kMargin = 12.f;
constexpr float kPanelW = 438.f;
constexpr float kPanelH = 448.f;
// The list is centred in the panel by initRightScrollView, so these sizes leave a margin of (438 -
// 419) / 2 = 9.5 units at each side and (448 - 426) / 2 = 11 above and below. A list larger than
// the panel would get negative margins and stick out of it.
constexpr float kListW = 419.f;
constexpr float kListH = 426.f;
constexpr float kCellW = 417.5f;
constexpr float kHeaderH = 45.f;
constexpr float kTextRowH = 36.f;
constexpr float kRowH = 73.f;
constexpr float kFormsW = 417.f;
// Used twice: for the form row itself and, in initDownProductPet, to find where the preview starts
// below it. Changing it moves both.
constexpr float kFormsH = 135.f;
constexpr float kHeartSide = 32.f;
constexpr float kArrowW = 64.f;
constexpr float kArrowH = 32.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
constexpr float kInfoW = 44.f;
constexpr float kInfoH = 40.f;
constexpr float kPlaceholderSide = 100.f;
constexpr float kPreviewW = 342.f;
constexpr float kPreviewH = 127.f;
constexpr float kPreviewGap = 15.f;
constexpr float kSpinnerSide = 40.f;
constexpr int kFont = 17;
constexpr int kHeaderFont = 18;
constexpr int kNoticeFont = 20;
constexpr int kQuestionFont = 40;
// Interval of timeUpdate, in seconds.
constexpr float kTick = 1.0f;
constexpr engine::Color3B kPanelColour{66, 158, 189};
constexpr engine::Color3B kTextColour{102, 102, 102};
constexpr engine::Color3B kGrey{143, 143, 143};
constexpr engine::Color3B kRowA{227, 237, 229};
constexpr engine::Color3B kRowB{255, 251, 239};
// Pay modes from 1001 to 1006, both ends included, are account resources; owned() looks up any
// other pay mode as an item id.
constexpr int kFirstResource = 1001;
constexpr int kLastResource = 1006;

// Tutorial.
constexpr int kChooseStage = 108;
// These two steps run only while the tutorial is at kChooseStage: the first when a partner form is
// picked, the second when an own pet is touched in the list.
constexpr int kFormStep = 101850;
constexpr int kOwnStep = 101860;
constexpr int kAfterStage = 109;

// How much the player has of what a pay mode names. A missing account, item list or item counts as
// 0, and an item count below zero is also raised to 0, so a shortfall worked out from an item
// never exceeds the price.
int owned(int payMode) {
    if (myAccount == nullptr) return 0;
    if (payMode >= kFirstResource && payMode <= kLastResource) return myAccount->getResourceValue(payMode);
    const ItemManager* items = myAccount->getItemManager();
    const ZQUserItem* item = items != nullptr ? items->getUserItemForItemVector(payMode) : nullptr;
    return item != nullptr && item->getValue() > 0 ? item->getValue() : 0;
}

}  // namespace

// Cuts every tie by which something that lives longer could still call this page, then gives back
// the references it took. The _life token goes with the members after this body, and from then on
// the dialogs' callbacks find their weak pointer expired.
DoPetLoveUi::~DoPetLoveUi() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->postNotification(BaseWindow::kRemoveNotification, this);
    centre->removeAllObservers(this);
    dropRequest();
    // A dialog may stay on screen after the page. Its delegate is cleared first so that its
    // buttons no longer reach the page, and the release matches the retain in showHooked.
    for (CommonDialog* dialog : _hooked) {
        dialog->delegate = nullptr;
        dialog->release();
    }
    for (ZQMyPetBreedInfo* own : _ownPartners) own->release();
    for (ZQPetBreedInfo* form : _forms) form->release();
    if (_pet != nullptr) _pet->release();
}

DoPetLoveUi* DoPetLoveUi::createUi(const engine::Size& size, ZQMyPetBreedInfo* pet) {
    auto* page = new DoPetLoveUi();
    return love::finish(page, page->initByPet(size, pet));
}

// The order of the steps matters: the form row is placed by the heart that
// initMyPetNodeAndLoveIcon adds, the placeholder by the pet card, and the price by the Start
// button. The forms must be loaded and retained before the row that shows them is built.
bool DoPetLoveUi::initByPet(const engine::Size& size, ZQMyPetBreedInfo* pet) {
    if (pet == nullptr || !init()) return false;
    // Retained only after the early return, together with setting _pet, so the destructor releases
    // exactly what was taken even when creation fails.
    pet->retain();
    _pet = pet;
    _petPiid = pet->getPetInfo() != nullptr ? pet->getPetInfo()->getPiid() : 0;
    setContentSize(size);
    setName(kName);
    if (PetsManager* pets = love::pets()) _forms = pets->getLovePetBreedInfoListForPiid(_petPiid);
    for (ZQPetBreedInfo* form : _forms) form->retain();
    initRightNode();
    initMyPetNodeAndLoveIcon();
    initleftSelectScrolview();
    initDownBtn();
    initDownProductPet(true);
    initRightDownBtn();
    initRightCostNode();
    sendMesToGetData();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The tutorial's cues reach the page through these two notifications; the destructor removes
    // both observers.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(DoPetLoveUi::addPetArrow), "GUIDE_CHOOSE_PET_LOVE_3", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(DoPetLoveUi::addStartButtonArrow), "GUIDE_PET_LOVE_START_BUTTON", nullptr);
    return true;
}

// --- building ------------------------------------------------------------------------------

void DoPetLoveUi::initRightNode() {
    const engine::Size size = getContentSize();
    const engine::Size panelSize(s(kPanelW), s(kPanelH));
    _panel = UiUtil::createShadowBg(kPanelColour, panelSize, 0, s(4), s(4), s(4), s(4), s(3), false);
    // Without a panel the page still works as far as it can: initRightScrollView checks for it and
    // builds no list.
    if (_panel == nullptr) return;
    _panel->setContentSize(panelSize);
    _panel->setPosition(size.width - s(kMargin) - panelSize.width, size.height - s(kMargin) - panelSize.height);
    _panel->setName(kPanelName);
    addChild(_panel);
    // This notice fills the panel until a partner form is picked; initRightScrollView then finds
    // it by name and removes it.
    if (engine::Label* notice = love::plainLabel(text("TXT_LOVE_HOUSE_CHOOSE_PET"), kNoticeFont, kTextColour)) {
        notice->setPosition(panelSize.width / 2, panelSize.height / 2);
        notice->setName(kNoticeName);
        _panel->addChild(notice);
    }
}

void DoPetLoveUi::initMyPetNodeAndLoveIcon() {
    const ZQPetInfo* species = _pet->getPetInfo();
    if (species == nullptr) return;
    const engine::Size size = getContentSize();
    _petCard = TameButton::createTameButton(species->getRsicon(), species->getTrait(), 0);
    if (_petCard == nullptr) return;
    _petCard->setQualityNum(static_cast<int>(_pet->getQuality().size()));
    _petCard->createStart(species->getStar());
    _petCard->createNum(_pet->getLevel());
    _petCard->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _petCard->setPosition(s(kMargin), size.height - s(kMargin));
    addChild(_petCard);
    // Holds the lower edge of what has been placed so far, so the name hangs under the card and
    // the heart under the name. If the name label cannot be made, the heart moves up to directly
    // below the card.
    float below = _petCard->getBoundingBox().getMinY();
    if (engine::Label* name = love::shadowLabel(_pet->getName(), kFont, engine::Color3B::WHITE)) {
        name->setAnchorPoint(engine::Vec2(0.f, 1.f));
        name->setPosition(s(kMargin), below);
        addChild(name);
        below = name->getBoundingBox().getMinY();
    }
    if (engine::Sprite* heart = love::sizedIcon("icon_heart.png", kHeartSide)) {
        heart->setAnchorPoint(engine::Vec2(0.f, 1.f));
        heart->setPosition(s(kMargin), below);
        // The name is needed: initleftSelectScrolview finds the heart by it to place the form row,
        // and adds no row when there is no heart.
        heart->setName(kHeartName);
        addChild(heart);
    }
}

void DoPetLoveUi::initleftSelectScrolview() {
    engine::Node* heart = getChildByName(kHeartName);
    if (heart == nullptr) return;
    const engine::Rect box = heart->getBoundingBox();
    _formRow = PetButtonScUi::createUi(engine::Size(s(kFormsW), s(kFormsH)), _forms);
    if (_formRow == nullptr) return;
    _formRow->delegate = this;
    // The row's position is its lower left corner, so its height is taken off the heart's lower
    // edge to make it hang below the heart. The arrow has a top left anchor and uses the same
    // point, which puts it right under the row.
    _formRow->setPosition(box.getMinX(), box.getMinY() - s(kFormsH));
    addChild(_formRow);
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("button_style_triangle_down_small.png")) {
        const engine::Size a = arrow->getContentSize();
        if (a.width > 0 && a.height > 0) {
            arrow->setScaleX(s(kArrowW) / a.width);
            arrow->setScaleY(s(kArrowH) / a.height);
        }
        arrow->setColor(love::kGreen);
        arrow->setAnchorPoint(engine::Vec2(0.f, 1.f));
        arrow->setPosition(box.getMinX(), box.getMinY() - s(kFormsH));
        addChild(arrow);
    }
}

// Start and the finish button share one place, and makeBtnColorAndTypeChange shows just one of
// them at a time.
void DoPetLoveUi::initDownBtn() {
    const engine::Size size = getContentSize();
    const engine::Vec2 at(size.width - s(kMargin) - s(kButtonW) / 2, s(kMargin) + s(kButtonH) / 2);
    _start = ButtonNormal::create(DataDef::ButtonShapeTrape, engine::Size(s(kButtonW), s(kButtonH)), kGrey,
                                  text("TXT_BASE_START"), -1);
    if (_start != nullptr) {
        _start->setPosition(at);
        _start->setName(kStartName);
        _start->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
            if (type == TouchReleased) startBtnCallBack(sender);
        });
        addChild(_start);
    }
    // The price for a time of 1 only gives the hidden button a first number;
    // makeBtnColorAndTypeChange sets the real one whenever it shows the button.
    _finish = love::finishButton(engine::Size(s(kButtonW), s(kButtonH)), UiUtil::getGemsForTime(1),
                                 [this](engine::Ref* sender) { finishBtnCallBack(sender); });
    if (_finish != nullptr) {
        _finish->setPosition(at);
        _finish->setVisible(false);
        addChild(_finish);
    }
}

// Shows either the question mark box or the row of three forms below the form row. Whichever was
// there is removed first, so calling it for each newly picked form does not pile up nodes.
void DoPetLoveUi::initDownProductPet(bool placeholder) {
    for (const char* name : {kPlaceholderName, kPreviewName}) {
        if (engine::Node* old = getChildByName(name)) old->removeFromParent();
    }
    // The form row and two heights of 32 are counted down from the card's lower edge: 135 + 2 * 32
    // = 199 units. Without a card the middle of the page is used.
    const float top = _petCard != nullptr ? _petCard->getBoundingBox().getMinY() - s(kFormsH) - s(kHeartSide) * 2
                                          : getContentSize().height / 2;
    if (placeholder) {
        const engine::Size side(s(kPlaceholderSide), s(kPlaceholderSide));
        engine::Node* box = UiUtil::createShadowBg(love::kCardIdle, side, 0, s(4), s(4), s(4), s(4), s(3), false);
        if (box == nullptr) return;
        box->setContentSize(side);
        box->setAnchorPoint(engine::Vec2(0.f, 1.f));
        box->setPosition(s(kMargin), top);
        box->setName(kPlaceholderName);
        addChild(box);
        if (engine::Label* question = love::plainLabel("?", kQuestionFont, kTextColour)) {
            question->setPosition(side.width / 2, side.height / 2);
            box->addChild(question);
        }
        return;
    }
    PetsManager* pets = love::pets();
    if (_partnerForm == nullptr || pets == nullptr) return;
    // The order of the ids is the order on screen: this pet, the child, the partner. If the two
    // forms have no child with a species, only two ids are collected and no preview is drawn.
    std::vector<int> ids{_petPiid};
    if (const ZQPetBreedInfo* child = pets->getLovePetRear(_petPiid, _partnerPiid)) {
        if (child->getPetInfo() != nullptr) ids.push_back(child->getPetInfo()->getPiid());
    }
    ids.push_back(_partnerPiid);
    if (ids.size() != 3) return;
    auto* row = engine::Node::create();
    row->setContentSize(engine::Size(s(kPreviewW), s(kPreviewH)));
    row->setAnchorPoint(engine::Vec2(0.f, 1.f));
    row->setPosition(s(kMargin), top);
    row->setName(kPreviewName);
    addChild(row);
    float x = 0.f;
    for (int piid : ids) {
        const ZQPetBreedInfo* form = pets->getPetBreedInfoForPiid(piid);
        const ZQPetInfo* species = form != nullptr ? form->getPetInfo() : nullptr;
        TameButton* card = species != nullptr ? love::detailsCard(*species) : nullptr;
        // A form without a card is skipped before x moves on, so the cards after it close the gap.
        if (card == nullptr) continue;
        card->setAnchorPoint(engine::Vec2(0.f, 1.f));
        card->setPosition(x, s(kPreviewH));
        row->addChild(card);
        if (engine::Label* number = love::plainLabel("No." + std::to_string(species->getPetno()), kFont, kTextColour)) {
            number->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            number->setPosition(x + card->getContentSize().width / 2, card->getBoundingBox().getMinY());
            number->setName("numLb");
            row->addChild(number);
        }
        x += card->getContentSize().width + s(kPreviewGap);
    }
}

void DoPetLoveUi::initRightDownBtn() {
    ButtonNormal* info = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(kInfoW), s(kInfoH)),
                                                           love::kCardIdle, "icon_info.png", true);
    if (info == nullptr) return;
    info->setAnchorPoint(engine::Vec2(1.f, 0.f));
    info->setPosition(getContentSize().width, 0.f);
    addChild(info);
}

// Works out the price and what the player lacks of it. This is the one place that sets _shortfall,
// and it runs once while the page is built, so the value does not follow later changes of the
// balance.
void DoPetLoveUi::initRightCostNode() {
    const ZQPetsLove* row = _pet->getPetLove();
    _payMode = row != nullptr ? row->getPaymode() : 0;
    const int price = love::freeLove() || row == nullptr ? 0 : row->getPrice();
    const int have = owned(_payMode);
    // With a price of 500 and 320 in hand the shortfall is 180; with 500 or more it is 0. A free
    // breeding or a pet without a price row has price 0 and so no shortfall.
    _shortfall = have < price ? price - have : 0;
    if (ImageAndNumNode* cost = ImageAndNumNode::create(_payMode, price)) {
        if (_start != nullptr) {
            cost->setPosition(_start->getBoundingBox().getMinX() - s(kButtonW) / 2, _start->getPositionY());
        }
        addChild(cost);
    }
}

// --- offers ------------------------------------------------------------------------------

void DoPetLoveUi::dropRequest() {
    if (_request == nullptr) return;
    _request->setDelegate(nullptr);
    _request->release();
    _request = nullptr;
}

// Drops any earlier request first, so at most one can answer this page. The user id goes into the
// frame before the pet's id, and the server reads them by position.
void DoPetLoveUi::sendMesToGetData() {
    dropRequest();
    auto* frame = new CMessage(kOffersId);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    frame->Add(_pet->getUpid());
    _request = MessageRequest::sendQueued(this, frame, kOffersReplyId);
}

void DoPetLoveUi::finishMessage(MessageRequest* request) {
    // Replies of another type are ignored, so they cannot mark the offers as received.
    if (request == nullptr || request->getReceiveMesType() != kOffersReplyId) return;
    readOffers(request->getReceiveMes());
}

// Fills _offers and, if a form is already picked, rebuilds the list so that the offers replace the
// spinner. A null reply changes nothing, and the spinner stays.
void DoPetLoveUi::readOffers(CMessage* reply) {
    if (reply == nullptr) return;
    // Reads past the long value in front of the message; the parse must start right after it.
    reply->GetLong();
    FUNCTION::mUserPetLoveList list;
    // Bytes that stop parsing keep what came before them; a block past the end gives nothing.
    reply->GetProto(list);
    for (const FUNCTION::mUserPetLove& entry : list.lovelist()) {
        // _shownOffers and _chosenOffer point into these vectors. Skipping a known form means a
        // filled vector never grows later, which could move its elements, and adding other keys to
        // a std::map leaves the existing vectors where they are.
        if (_offers.count(entry.piid()) != 0) continue;
        std::vector<messageStFdT>& offers = _offers[entry.piid()];
        for (const FUNCTION::mUserPetLove::PetUserList& user : entry.userlist()) {
            offers.push_back({ZBase64::DecodeText(user.username()), user.userexp(), user.fuid(), user.lovetime()});
        }
    }
    _received = true;
    // With no form picked there is no list to refresh. The offers wait in _offers until
    // petButtonClickBack looks them up.
    if (_partnerForm == nullptr) return;
    if (_spinner != nullptr) {
        _spinner->removeFromParent();
        _spinner = nullptr;
    }
    _shownOffers.clear();
    if (auto it = _offers.find(_partnerPiid); it != _offers.end()) {
        for (messageStFdT& offer : it->second) _shownOffers.push_back(&offer);
    }
    initRightScrollView();
}

// --- the partner form and list ---------------------------------------------------------------

void DoPetLoveUi::petButtonClickBack(ZQPetBreedInfo* form) {
    if (form == nullptr || form->getPetInfo() == nullptr) return;
    for (ZQMyPetBreedInfo* own : _ownPartners) own->release();
    _ownPartners.clear();
    const int piid = form->getPetInfo()->getPiid();
    if (PetsManager* pets = love::pets()) {
        for (ZQMyPetBreedInfo* own : pets->myPetBreedInfoAllVector) {
            if (own->getPetInfo() != nullptr && own->getPetInfo()->getPiid() == piid) {
                // Retained because the rows and _chosenOwn use these pointers for as long as the
                // form is shown, even if the manager lets a pet go meanwhile.
                own->retain();
                _ownPartners.push_back(own);
            }
        }
    }
    _partnerForm = form;
    _partnerPiid = piid;
    // Both choices must be cleared: _chosenOwn points to a pet that was just released above, and
    // _chosenOffer belongs to the previous form.
    _chosenOffer = nullptr;
    _chosenOwn = nullptr;
    makeBtnColorAndTypeChange();
    _shownOffers.clear();
    if (auto it = _offers.find(piid); it != _offers.end()) {
        for (messageStFdT& offer : it->second) _shownOffers.push_back(&offer);
    }
    initRightScrollView();
    initDownProductPet(false);
    if (love::atStage(kChooseStage)) love::runTutorialStep(kFormStep);
}

// Replaces the whole table instead of refreshing it. It runs when a form is picked and again when
// the offers arrive, and reads _ownPartners and _shownOffers, which the caller must have filled
// before.
void DoPetLoveUi::initRightScrollView() {
    if (_panel == nullptr) return;
    if (engine::Node* notice = _panel->getChildByName(kNoticeName)) notice->removeFromParent();
    // The spinner sits in a cell of the old table, so its pointer has to be cleared before that
    // table goes.
    if (_spinner != nullptr) {
        _spinner->removeFromParent();
        _spinner = nullptr;
    }
    if (_table != nullptr) {
        _table->removeFromParent();
        _table = nullptr;
    }
    // Stops the running timer, which is started again at the end, so that one tick at a time is
    // scheduled however often the list is rebuilt.
    unschedule(ENGINE_SEL_SCHEDULE(DoPetLoveUi::timeUpdate));
    // Only the offer is forgotten. An own pet chosen while the offers were still on their way
    // stays chosen, and fillRow marks its row again.
    _chosenOffer = nullptr;
    _table = TableViewPet::create(this, engine::Size(s(kListW), s(kListH)));
    if (_table == nullptr) return;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->reloadData();
    _table->setName(kTableName);
    _table->setPosition((_panel->getContentSize().width - s(kListW)) / 2, (_panel->getContentSize().height - s(kListH)) / 2);
    _panel->addChild(_table);
    schedule(ENGINE_SEL_SCHEDULE(DoPetLoveUi::timeUpdate), kTick);
}

// Row 0 is the header of the own pets. With none, row 1 holds a text and the friends' header is
// row 2; with three, they take rows 1 to 3 and the header is row 4.
ssize_t DoPetLoveUi::friendsHeader() const {
    return _ownPartners.empty() ? 2 : static_cast<ssize_t>(_ownPartners.size()) + 1;
}

ssize_t DoPetLoveUi::numberOfCellsInTableView(TableViewPet* /*table*/) {
    const ssize_t g = friendsHeader();
    // An empty friends' section still has one row, for the spinner or the text. With three own
    // pets and five offers, the header is row 4 and the count is 4 + 5 + 1 = 10, rows 0 to 9.
    return _shownOffers.empty() ? g + 2 : g + static_cast<ssize_t>(_shownOffers.size()) + 1;
}

// Must follow the same row layout as fillRow. The friends' spinner or text row gets the full
// height of a pet row; only the text in the own section uses the low one.
engine::Size DoPetLoveUi::tableCellSizeForIndex(TableViewPet* /*table*/, ssize_t index) {
    if (index == 0 || index == friendsHeader()) return engine::Size(s(kListW), s(kHeaderH));
    if (index == 1 && _ownPartners.empty()) return engine::Size(s(kListW), s(kTextRowH));
    return engine::Size(s(kListW), s(kRowH));
}

engine::TableViewCell* DoPetLoveUi::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    if (cell == nullptr) return cell;
    // Cells are reused, and this one may hold the spinner. removeAllChildren would leave _spinner
    // pointing at a node that is gone, so it is cleared first, but only if it belongs to this
    // cell.
    if (_spinner != nullptr && _spinner->getParent() == cell) _spinner = nullptr;
    cell->removeAllChildren();
    fillRow(cell, index);
    return cell;
}

void DoPetLoveUi::addRowText(engine::TableViewCell* cell, const std::string& line, bool header) {
    engine::Label* label = header ? love::shadowLabel(line, kHeaderFont, engine::Color3B::WHITE)
                                  : love::plainLabel(line, kFont, kTextColour);
    if (label == nullptr) return;
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(s(kMargin), s(header ? kHeaderH : kTextRowH) / 2);
    label->setName(kRowTextName);
    cell->addChild(label);
}

// Turns a row index into content. The header tests come first, so after them an index below g is
// an own pet or the missing-pet text, and one above g belongs to the friends' section.
void DoPetLoveUi::fillRow(engine::TableViewCell* cell, ssize_t index) {
    const ssize_t m = static_cast<ssize_t>(_ownPartners.size());
    const ssize_t g = friendsHeader();
    const int petno = _partnerForm != nullptr && _partnerForm->getPetInfo() != nullptr ? _partnerForm->getPetInfo()->getPetno() : 0;
    const engine::Size cellSize(s(kCellW), s(kRowH));
    if (index == 0) {
        addRowText(cell, text("TXT_LOVE_WITH_MY_PET"), true);
    } else if (index == g) {
        addRowText(cell, text("TXT_LOVE_HOUSE_WITH_FRIENDS"), true);
    } else if (index < g) {
        if (m == 0) {
            addRowText(cell, withNumber("TXT_LOVE_HOUSE_WITH_ME_DO_NOT_HAVE_PET", petno), false);
            return;
        }
        ZQMyPetBreedInfo* own = _ownPartners[static_cast<std::size_t>(index - 1)];
        MyPetLoveCell* row = MyPetLoveCell::createMyPetCell(own, (index - 1) % 2 == 0 ? kRowA : kRowB, cellSize);
        if (row == nullptr) return;
        row->setName(kCellName);
        // The mark is set from the current choice each time, since a cell that scrolls away and
        // back is filled anew and keeps nothing of its old state.
        row->setNodeClick(own == _chosenOwn);
        cell->addChild(row);
    } else if (!_received) {
        if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(kSpinnerSide)),
                                                                  engine::Vec2(s(kListW) / 2, s(kRowH) / 2))) {
            spinner->setName(kSpinnerName);
            cell->addChild(spinner);
            _spinner = spinner;
        }
    } else if (_shownOffers.empty()) {
        addRowText(cell, withNumber("TXT_LOVE_HOUSE_NOBODY_HAVE_PET", petno), false);
    } else {
        // With the friends' header at row 4, row 5 gives offer 0. The bounds check below guards
        // against an index that no longer fits the list.
        const std::size_t k = static_cast<std::size_t>(index - g - 1);
        if (k >= _shownOffers.size()) return;
        messageStFdT* offer = _shownOffers[k];
        PetLoveCell* row = PetLoveCell::createCell(offer, k % 2 == 0 ? kRowA : kRowB, cellSize);
        if (row == nullptr) return;
        row->setName(kCellName);
        row->setNodeClick(offer == _chosenOffer);
        cell->addChild(row);
    }
}

// Makes the touched row the only choice. An own pet and an offer exclude each other, so setting
// one clears the other, and every other visible row loses its mark.
void DoPetLoveUi::tableCellTouched(TableViewPet* table, engine::TableViewCell* touched) {
    // Headers, texts and the spinner have no child of this name, so touching them keeps the
    // current choice.
    if (touched == nullptr || touched->getChildByName(kCellName) == nullptr) return;
    for (engine::TableViewCell* cell : table->getCellsUsed()) {
        engine::Node* row = cell->getChildByName(kCellName);
        const bool hit = cell == touched;
        if (auto* own = dynamic_cast<MyPetLoveCell*>(row)) {
            if (hit) {
                _chosenOwn = own->getPet();
                _chosenOffer = nullptr;
                if (love::atStage(kChooseStage)) love::runTutorialStep(kOwnStep);
            }
            own->setNodeClick(hit);
        } else if (auto* offer = dynamic_cast<PetLoveCell*>(row)) {
            if (hit) {
                // The cell hands out a const pointer, but the offer itself is a plain element of
                // _offers, so the cast is valid.
                _chosenOffer = const_cast<messageStFdT*>(offer->getOffer());
                _chosenOwn = nullptr;
            }
            offer->setNodeClick(hit);
        }
    }
    makeBtnColorAndTypeChange();
}

// Searches only the cells now in use; an own pet scrolled out of view is not found.
MyPetLoveCell* DoPetLoveUi::getMyPetLoveCellForPiid(int piid) const {
    if (_table == nullptr) return nullptr;
    for (engine::TableViewCell* cell : _table->getCellsUsed()) {
        auto* own = dynamic_cast<MyPetLoveCell*>(cell->getChildByName(kCellName));
        if (own != nullptr && own->getPet()->getPetInfo() != nullptr && own->getPet()->getPetInfo()->getPiid() == piid) return own;
    }
    return nullptr;
}

// --- buttons -------------------------------------------------------------------------------

void DoPetLoveUi::makeBtnColorAndTypeChange() {
    if (_start == nullptr || _finish == nullptr) return;
    _start->setVisible(true);
    _finish->setVisible(false);
    const int now = love::now();
    if (_partnerForm == nullptr) {
        _start->setColor(kGrey);
    } else if (_chosenOffer != nullptr) {
        _start->setColor(_chosenOffer->lovetime < now ? love::kCardIdle : kGrey);
    } else if (_chosenOwn != nullptr && _chosenOwn->getLovetime() < now) {
        // A rested own pet must also have reached its breeding level, or Start stays grey.
        _start->setColor(_chosenOwn->getLevel() < loveLevelOf(_chosenOwn) ? kGrey : love::kCardIdle);
    } else if (_chosenOwn != nullptr) {
        // A resting own pet swaps Start for the paid finish. If its time is now + 90, the number
        // is the gem price for 90 and is worked out again on each tick.
        _start->setVisible(false);
        _finish->setVisible(true);
        _finish->setColor(love::kGreen);
        _finish->setNumber(UiUtil::getGemsForTime(_chosenOwn->getLovetime() - now));
    }
}

// Refreshes the remaining times in the visible rows only; rows that scroll in later are built by
// fillRow. The button update at the end is what brings Start back when the chosen pet's rest runs
// out.
void DoPetLoveUi::timeUpdate(float /*dt*/) {
    const int now = love::now();
    if (_table != nullptr) {
        for (engine::TableViewCell* cell : _table->getCellsUsed()) {
            engine::Node* row = cell->getChildByName(kCellName);
            if (auto* offer = dynamic_cast<PetLoveCell*>(row)) offer->initRightTime(offer->getOffer()->lovetime - now);
            if (auto* own = dynamic_cast<MyPetLoveCell*>(row)) own->updateRightTime(own->getPet()->getLovetime() - now);
        }
    }
    makeBtnColorAndTypeChange();
}

// Each branch either refuses with a reason or goes on to the price check. For an own pet only the
// level is tested here, because makeBtnColorAndTypeChange hides Start while that pet rests.
void DoPetLoveUi::startBtnCallBack(engine::Ref* /*sender*/) {
    if (_partnerForm == nullptr) {
        love::refuse(text("TXT_LOVE_HOUSE_CHOOSE_PET"));
    } else if (_chosenOffer != nullptr) {
        if (_chosenOffer->lovetime < love::now()) {
            doSendPetLoveMsgAndGoNext();
        } else {
            love::refuse(text("TXT_PETS_HOUSE_FRIEND_PET_COOLDOWN"));
        }
    } else if (_chosenOwn != nullptr) {
        if (loveLevelOf(_chosenOwn) > _chosenOwn->getLevel()) {
            love::refuse(love::levelNeededText(_chosenOwn));
        } else {
            doSendPetLoveMsgAndGoNext();
        }
    } else {
        love::refuse(text("TXT_PETS_HOUSE_NO_CHOOSE_TARGET_PET"));
    }
}

void DoPetLoveUi::doSendPetLoveMsgAndGoNext() {
    // The breeding stops here when something is missing. It resumes through GemsBuyBtnClick, which
    // the dialog can call because showHooked made this page its delegate.
    if (_shortfall > 0) {
        // A gem shortfall goes to the go-to-shop prompt from there.
        if (BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(_payMode, _shortfall)) showHooked(buy);
        return;
    }
    breedAndGoNext();
}

void DoPetLoveUi::GemsBuyBtnClick(CommonDialog* /*dialog*/) {
    // The choice is tested again because it can vanish while the dialog is open: offers arriving
    // then rebuild the list and clear _chosenOffer.
    if (_chosenOffer != nullptr || _chosenOwn != nullptr) breedAndGoNext();
}

// Sends the breeding request and moves the window on. A friend's pet is named by its owner's id
// and its form, an own one by its pet id; both requests carry the form of the child, looked up
// from the two parents.
void DoPetLoveUi::breedAndGoNext() {
    PetsManager* pets = love::pets();
    const ZQPetBreedInfo* child = pets != nullptr ? pets->getLovePetRear(_petPiid, _partnerPiid) : nullptr;
    if (child != nullptr && child->getPetInfo() != nullptr) {
        const int childPiid = child->getPetInfo()->getPiid();
        if (_chosenOffer != nullptr) {
            OperationSceneServerLogic::requestPetLoveMessage(_pet->getUpid(), _chosenOffer->fuid, _partnerPiid, childPiid);
        } else if (_chosenOwn != nullptr) {
            OperationSceneServerLogic::requestPetLoveForSelfMessage(_pet->getUpid(), _chosenOwn->getUpid(), childPiid);
            if (love::atStage(kChooseStage)) myAccount->setNewuser(kAfterStage, true, true);
        }
    }
    unschedule(ENGINE_SEL_SCHEDULE(DoPetLoveUi::timeUpdate));
    // The extra reference keeps this object alive until the call returns, even if updateUi removes
    // the page from its parent.
    retain();  // page 3 takes this page away
    if (LoveMainUi::m_instance != nullptr) LoveMainUi::m_instance->updateUi(3, nullptr);
    release();
}

void DoPetLoveUi::finishBtnCallBack(engine::Ref* /*sender*/) {
    if (_chosenOwn == nullptr || myAccount == nullptr) return;
    const int remaining = _chosenOwn->getLovetime() - love::now();
    if (remaining <= 0) return;
    const int price = UiUtil::getGemsForTime(remaining);
    const int gems = myAccount->getGems();
    CommonDialog* dialog = finishNowDialog(price, remaining, gems, false);
    if (dialog == nullptr) return;
    // The callback can run after the page is gone, so it carries a weak token to test before
    // touching the page, and the partner's id instead of a pointer that might be released by then.
    const std::weak_ptr<int> life = _life;
    const int upid = _chosenOwn->getUpid();
    dialog->btnCallBack = [life, this, dialog, gems, upid](const std::string&, BaseButton*, TouchType) {
        dialog->removeWindowFromParent();
        if (life.expired()) return;  // the partner went with the page
        // Only the partner still chosen, still owned and still resting is paid off.
        PetsManager* pets = love::pets();
        ZQMyPetBreedInfo* partner = pets != nullptr ? pets->getMyPetBreedInfoForUpid(upid) : nullptr;
        if (partner == nullptr || partner != _chosenOwn || partner->getLovetime() <= love::now()) return;
        // The price is worked out again at the touch, since the rest went on while the dialog was
        // open: opened with 600 left and confirmed 60 seconds later, it is priced for 540.
        const int now = UiUtil::getGemsForTime(partner->getLovetime() - love::now());
        if (gems < now) {
            if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
            return;
        }
        // The gems go into the request as a negative amount.
        OperationSceneServerLogic::requestPetLoveOverMessage(partner->getUpid(), -now, 1);
        makeBtnColorAndTypeChange();
    };
    showHooked(dialog);
}

// Keeps the dialog in _hooked while it is open, so that whichever goes first, page or dialog, the
// link is undone once: by the destructor or by the close callback.
void DoPetLoveUi::showHooked(CommonDialog* dialog) {
    dialog->delegate = this;
    dialog->retain();
    _hooked.push_back(dialog);
    const std::weak_ptr<int> life = _life;
    dialog->closeCallBack = [life, this](BaseWindow* window) {
        if (life.expired()) return;
        for (auto it = _hooked.begin(); it != _hooked.end(); ++it) {
            if (*it != window) continue;
            (*it)->delegate = nullptr;
            (*it)->autorelease();  // it is still closing
            _hooked.erase(it);
            return;
        }
    };
    dialog->addAtSceneCenter(true, true);
}

// --- tutorial ------------------------------------------------------------------------------

void DoPetLoveUi::addPetArrow(engine::Ref* cue) {
    const auto* pbid = dynamic_cast<engine::Integer*>(cue);
    PetsManager* pets = love::pets();
    const ZQMyPetBreedInfo* first = pbid != nullptr && pets != nullptr ? pets->getMyPetBreedInfoForPbid0(pbid->getValue()) : nullptr;
    if (first == nullptr || first->getPetInfo() == nullptr) return;
    // The hand goes to the first visible own pet of the same form, which need not be the very pet
    // that was looked up.
    love::pointHandAt(getMyPetLoveCellForPiid(first->getPetInfo()->getPiid()));
    if (_table != nullptr) _table->setIsMove(false);
}

void DoPetLoveUi::addStartButtonArrow(engine::Ref* /*cue*/) { love::pointHandAt(_start); }
