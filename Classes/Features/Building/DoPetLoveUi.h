// DoPetLoveUi: the love house's partner choice page: the partner forms, the own and the friends' partner pets with their rest times, the preview, the price and Start.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Features/Building/PetButtonScUi.h"
#include "Features/Building/PetLoveCell.h"
#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"
#include "UI/TableViewPet.h"
#include "engine/scene/Node.h"

class ButtonNormal;
class ButtonWithResTopright;
class PetButtonScUi;
class ZQMyPetBreedInfo;
class ZQPetBreedInfo;

/**
 * Asks the game server once, when built, for the friends' offers; until they come, the friends'
 * section of a chosen form shows a spinner. A reply that does not parse adds nothing and still
 * counts as received; a repeated form keeps its first list. At most one partner is chosen: an
 * own pet or an offer. Start breeds through the protocol logic and moves the window to page 3;
 * a price the player cannot pay leads to the shop prompt or the purchase dialog first. The page
 * retains its pet and the forms; the request is dropped with the page, so a late reply reaches
 * nobody. Main thread only.
 */
class DoPetLoveUi : public engine::Node,
                    public TableViewPetDelegate,
                    public TableViewPetDataSource,
                    public PetButtonScUidelegate,
                    public DialogDelegate,
                    public MessageRequestDelegate,
                    public WinddowDelegate {
public:
    static constexpr const char* kName = "DoPetLoveUi";
    static constexpr const char* kPanelName = "rightPanel";
    static constexpr const char* kNoticeName = "notice";
    static constexpr const char* kTableName = "tableView";
    static constexpr const char* kCellName = "needCell";
    static constexpr const char* kSpinnerName = "myloading";
    static constexpr const char* kHeartName = "heartSp";
    static constexpr const char* kPlaceholderName = "firstNode";
    static constexpr const char* kPreviewName = "downNode";
    static constexpr const char* kStartName = "startBtn";
    static constexpr const char* kFinishName = "finishBtn";
    static constexpr const char* kFinishDialogName = "finishNow";
    static constexpr const char* kRowTextName = "rowText";
    static constexpr int kOffersId = 326692;
    static constexpr int kOffersReplyId = 391971;

    /** A new autoreleased page of `size` for `pet`; null without a pet or on failure. */
    static DoPetLoveUi* createUi(const engine::Size& size, ZQMyPetBreedInfo* pet);
    ZQMyPetBreedInfo* getPet() const { return _pet; }

    void petButtonClickBack(ZQPetBreedInfo* form) override;
    void finishMessage(MessageRequest* request) override;
    /** Never called: a request makes no failure report. */
    void failMessage(MessageRequest* /*request*/) override {}
    /** Reads an offers reply body; also what a request's stored reply goes through. */
    void readOffers(CMessage* reply);
    void DialogBtnClick(CommonDialog* /*dialog*/, BaseButton* /*button*/, TouchType /*type*/) override {}
    /** The missing price was bought: the breeding goes ahead. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;

    void startBtnCallBack(engine::Ref* sender);
    void finishBtnCallBack(engine::Ref* sender);
    void timeUpdate(float dt);
    void makeBtnColorAndTypeChange();
    void addPetArrow(engine::Ref* cue);
    void addStartButtonArrow(engine::Ref* cue);
    /** The first visible own-partner cell whose pet has that form, or null. */
    MyPetLoveCell* getMyPetLoveCellForPiid(int piid) const;

    const std::map<int, std::vector<messageStFdT>>& getOffers() const { return _offers; }
    bool offersReceived() const { return _received; }
    const std::vector<ZQMyPetBreedInfo*>& getOwnPartners() const { return _ownPartners; }
    PetButtonScUi* getFormRow() const { return _formRow; }
    TableViewPet* getTable() const { return _table; }
    engine::Node* getPanel() const { return _panel; }
    ButtonNormal* getStartButton() const { return _start; }
    ButtonWithResTopright* getFinishButton() const { return _finish; }
    int getShortfall() const { return _shortfall; }
    const messageStFdT* getChosenOffer() const { return _chosenOffer; }
    const ZQMyPetBreedInfo* getChosenOwn() const { return _chosenOwn; }

    ssize_t numberOfCellsInTableView(TableViewPet* table) override;
    engine::Size tableCellSizeForIndex(TableViewPet* table, ssize_t index) override;
    engine::TableViewCell* tableCellAtIndex(TableViewPet* table, ssize_t index) override;
    void tableCellTouched(TableViewPet* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollViewPet* /*view*/) override {}
    void scrollViewDidZoom(ScrollViewPet* /*view*/) override {}

protected:
    DoPetLoveUi() = default;
    ~DoPetLoveUi() override;

private:
    bool initByPet(const engine::Size& size, ZQMyPetBreedInfo* pet);
    void initRightNode();
    void initMyPetNodeAndLoveIcon();
    void initleftSelectScrolview();
    void initDownBtn();
    void initDownProductPet(bool placeholder);
    void initRightDownBtn();
    void initRightCostNode();
    void sendMesToGetData();
    void initRightScrollView();
    void doSendPetLoveMsgAndGoNext();
    void breedAndGoNext();
    void dropRequest();
    /** The friends' header row: 2 without own partners, else one past them. */
    ssize_t friendsHeader() const;
    void fillRow(engine::TableViewCell* cell, ssize_t index);
    void addRowText(engine::TableViewCell* cell, const std::string& text, bool header);
    /** Shows a dialog that has this page as its dialog delegate; the page unhooks it when it goes first. */
    void showHooked(CommonDialog* dialog);

    ZQMyPetBreedInfo* _pet = nullptr;  // retained
    int _petPiid = 0;
    std::vector<ZQPetBreedInfo*> _forms;  // retained
    std::map<int, std::vector<messageStFdT>> _offers;
    std::vector<messageStFdT*> _shownOffers;  // into _offers
    std::vector<ZQMyPetBreedInfo*> _ownPartners;  // retained
    ZQPetBreedInfo* _partnerForm = nullptr;  // one of _forms
    int _partnerPiid = 0;
    messageStFdT* _chosenOffer = nullptr;
    ZQMyPetBreedInfo* _chosenOwn = nullptr;
    MessageRequest* _request = nullptr;  // owned
    std::vector<CommonDialog*> _hooked;    // retained while open: dialogs naming this page as their delegate
    ButtonNormal* _start = nullptr;
    ButtonWithResTopright* _finish = nullptr;
    TameButton* _petCard = nullptr;
    PetButtonScUi* _formRow = nullptr;
    engine::Node* _panel = nullptr;
    engine::Node* _spinner = nullptr;
    TableViewPet* _table = nullptr;
    bool _received = false;
    int _shortfall = 0;
    int _payMode = 0;
    /** Checked by the dialogs' callbacks, which may outlive the page. */
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
