// ReserarChQueueUi: the price and purchase of the next research queue, and the queue pull-down both academy windows show.
#pragma once

#include <string>

#include "UI/BaseButton.h"
#include "UI/CommonDialog.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class BaseWindow;
class PulldownMenu;
namespace engine {
class Node;
}

/**
 * One controller at a time, named by pRtn from create until its dialog is answered or closed;
 * it is no node and is released explicitly, always together with clearing pRtn. At the maximum
 * of queues only a red toast shows and no controller stays. Main thread only.
 */
class ReserarChQueueUi : public engine::Ref, public DialogDelegate {
public:
    static constexpr const char* kDialogName = "queueMore";
    static constexpr const char* kPulldownName = "pulldown";
    static constexpr int kPriceAboveTable = 9999;

    /** The live controller, or null. */
    static ReserarChQueueUi* pRtn;

    /** Opens the purchase of the queue after `owned`; the controller, or null at the maximum. */
    static ReserarChQueueUi* create(int owned);
    /** Gem price of the next queue for `owned` queues: -1 below 0, the five price globals, then 9999. */
    static int makeCostGems(int owned);
    int makeCostGems() const { return makeCostGems(_owned); }
    int getOwned() const { return _owned; }

    void DialogBtnClick(CommonDialog* dialog, BaseButton* button, TouchType type) override;
    /** The dialog went away: the controller still named by pRtn goes with it. */
    static void dialogCloseCallBack(BaseWindow* dialog);

    /** "<queue text>: free / owned", free being owned less the researches that take a queue. */
    static std::string queueText();
    /**
     * Replaces the child "pulldown" of `content` by a header pull-down of that size whose lower
     * left corner is at `position`, its title's release going to `listener`; null without content.
     */
    static PulldownMenu* placePulldown(engine::Node* content, const engine::Size& size, const engine::Vec2& position,
                                       const BaseButton::Listener& listener);

    ~ReserarChQueueUi() override;

protected:
    ReserarChQueueUi() = default;
    /** Shows the dialog (true) or, at the maximum, the toast (false). */
    bool initUi(int owned);

private:
    /** Releases the controller named by pRtn and clears it. */
    static void dropLive();

    int _owned = -1;
};
