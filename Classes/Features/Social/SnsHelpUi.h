// SnsHelpUi: the help-log tab of the social window: asks for the log once per window and lists the helpers.
#pragma once

#include <memory>

#include "Net/MessageRequest.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

/**
 * The log lives in the account; the window's loaded flag keeps a rebuilt tab from asking
 * again. Only the tab's own reply is applied, and only while the social window exists.
 * Main thread only.
 */
class SnsHelpUi : public engine::Node, public MessageRequestDelegate {
public:
    static constexpr int kRequestId = 327442;
    static constexpr int kReplyId = 392722;
    static constexpr int kPageSize = 20;
    static constexpr int kEmptyTag = 10;
    static constexpr const char* kListName = "helpList";

    /** A new autoreleased tab of that size for the social window, or null; `alreadyLoaded` says the log was fetched in this window. */
    static SnsHelpUi* createUi(const engine::Size& size, engine::Node* socialWindow, bool alreadyLoaded);

    void finishMessage(MessageRequest* request) override;
    /** "TXT_GET_DATA_FAILED"; a touch on it asks again. */
    void failMessage(MessageRequest* request) override;

    MessageRequest* getRequest() const { return _request; }
    engine::Node* getSpinner() const { return _spinner; }
    engine::Label* getWaitLabel() const { return _waitLabel; }
    engine::Label* getFailLabel() const { return _failLabel; }
    /** The container of the list, or null while there is none. */
    engine::Node* getListNode() const { return getChildByName(kListName); }

protected:
    SnsHelpUi() = default;
    ~SnsHelpUi() override;
    bool Init(const engine::Size& size, engine::Node* socialWindow, bool alreadyLoaded);
    void createQuest();
    void InitDownScrollNode();

private:
    void clearWaiting();

    engine::Node* _socialWindow = nullptr;  // not owned: the window holds this tab
    bool _alreadyLoaded = false;
    MessageRequest* _request = nullptr;  // owned
    engine::Node* _spinner = nullptr;
    engine::Label* _waitLabel = nullptr;
    engine::Label* _failLabel = nullptr;
    std::shared_ptr<SnsHelpUi*> _alive = std::make_shared<SnsHelpUi*>(this);
};
