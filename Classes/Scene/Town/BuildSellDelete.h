// BuildSellDelete and CancelUpgrade: the town's confirmations for selling or removing a building and for stopping an upgrade.
#pragma once

#include <string>

#include "UI/BaseWindow.h"
#include "UI/CommonDialog.h"

class ZQUserBuilding;

/** The mode of BuildSellDelete: 1 remove; any other value sell. */
using BuildSellSaste = int;
enum : BuildSellSaste { BuildSellSasteSell = 0, BuildSellSasteRemove = 1 };

/**
 * Sell (type 2004, for its row's `sell` in gold coins) or remove (type 2005, for its row's
 * price). The window answers through its name when it closes: "BuildSell" or "BuildDelete" once
 * confirmed, unchanged otherwise (No, the close button, a tap outside). Removing without enough
 * of the pay resource opens the purchase dialog for the missing amount and stays open; the
 * purchase then confirms the removal and closes both. Prices come from the building's catalogue
 * row and the player's own account (myAccount): a missing row counts as price 0, a missing
 * account as holding nothing. The building is not owned. Main thread only.
 */
class BuildSellDelete : public BaseWindow, public DialogDelegate {
public:
    static constexpr const char* kSellName = "BuildSell";
    static constexpr const char* kDeleteName = "BuildDelete";

    /** A new autoreleased window, or null when its set-up fails. */
    static BuildSellDelete* createWindow(BuildSellSaste mode, ZQUserBuilding* building);

    virtual bool initWithUpgrade(BuildSellSaste mode, ZQUserBuilding* building);
    void createContent(const std::string& name);
    void createButton();
    void touchYes(engine::Ref* sender);
    void touchCancel(engine::Ref* sender);

    void DialogBtnClick(CommonDialog* /*dialog*/, BaseButton* /*button*/, TouchType /*type*/) override {}
    /** The purchase dialog bought the missing amount. */
    void GemsBuyBtnClick(CommonDialog* dialog) override;

    BuildSellSaste getMode() const { return _mode; }
    ZQUserBuilding* getBuilding() const { return _building; }
    BaseButton* getYesButton() const { return _yes; }
    BaseButton* getNoButton() const { return _no; }

protected:
    BuildSellDelete() = default;
    ~BuildSellDelete() override = default;

private:
    bool removing() const { return _mode == BuildSellSasteRemove; }

    ZQUserBuilding* _building = nullptr;
    BuildSellSaste _mode = BuildSellSasteSell;
    BaseButton* _yes = nullptr;
    BaseButton* _no = nullptr;
};

/**
 * Asks whether a running upgrade is to be stopped. Its Yes alone gives the window tag 111 before
 * it closes, and only while the upgrade still runs; any other close keeps the tag. The building is not owned. Main thread only.
 */
class CancelUpgrade : public BaseWindow {
public:
    static constexpr int kConfirmedTag = 111;

    /** A new autoreleased window, or null when its set-up fails. */
    static CancelUpgrade* createWindow(ZQUserBuilding* building);

    virtual bool initWithUpgrade(ZQUserBuilding* building);
    void createContent(const std::string& name);
    void createButton();
    void touchYes(engine::Ref* sender);
    void touchCancel(engine::Ref* sender);

    ZQUserBuilding* getBuilding() const { return _building; }
    BaseButton* getYesButton() const { return _yes; }
    BaseButton* getNoButton() const { return _no; }

protected:
    CancelUpgrade() = default;
    ~CancelUpgrade() override = default;

private:
    ZQUserBuilding* _building = nullptr;
    BaseButton* _yes = nullptr;
    BaseButton* _no = nullptr;
};
