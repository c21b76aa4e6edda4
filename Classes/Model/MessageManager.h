// MessageManager: the mailbox with its catalogue messages and templates; the mail records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

namespace FUNCTION {
class mUserMessage;
class mUserMessage_userMessage;
}  // namespace FUNCTION
class ZQAccount;

#define ZQ_REWARD_FIELDS(X)          \
    X(int, Get1type, get1type, 0)    \
    X(int, Get1id, get1id, 0)        \
    X(int, Get1value, get1value, 0)  \
    X(int, Get2type, get2type, 0)    \
    X(int, Get2id, get2id, 0)        \
    X(int, Get2value, get2value, 0)  \
    X(int, Get3type, get3type, 0)    \
    X(int, Get3id, get3id, 0)        \
    X(int, Get3value, get3value, 0)

#define ZQ_MESSAGE_FIELDS(X)             \
    X(int, Msid, msid, 0)                \
    X(int, State, state, 0)              \
    X(std::string, Title, title, {})     \
    X(std::string, Content, content, {}) \
    ZQ_REWARD_FIELDS(X)

/** A row of the mail catalogue ("s_message"): state 0 lends its texts and rewards, state 1 drops the mail. */
class ZQMessage : public engine::Ref {
public:
    ZQMessage() = default;
    ~ZQMessage() override = default;
    ZQ_MESSAGE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_MESSAGE_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_MESSAGE_TEMPLATE_FIELDS(X)    \
    X(int, Mtid, mtid, 0)                \
    X(std::string, Unkey, unkey, {})     \
    X(std::string, Title, title, {})     \
    X(std::string, Content, content, {})

/** A row of the mail-template table ("s_messageTemplate"); the texts are text keys. */
class ZQMessageTemplate : public engine::Ref {
public:
    ZQMessageTemplate() = default;
    ~ZQMessageTemplate() override = default;
    ZQ_MESSAGE_TEMPLATE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_MESSAGE_TEMPLATE_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_USER_MESSAGE_FIELDS(X)                               \
    X(int, Umid, umid, 0)                                       \
    X(int, Uid, uid, 0)                                         \
    X(int, Fromuid, fromuid, 0)                                 \
    X(int, Msid, msid, 0)                                       \
    X(int, Mtid, mtid, 0)                                       \
    X(int, Read, read, 0)                                       \
    X(int, Delete, delete, 0)                                   \
    X(std::string, Title, title, {})                            \
    X(std::string, Content, content, {})                        \
    X(std::string, Value1, value1, {})                          \
    X(std::string, Value2, value2, {})                          \
    X(std::string, Value3, value3, {})                          \
    ZQ_REWARD_FIELDS(X)                                         \
    X(int, Receive, receive, 0)                                 \
    X(int, Creattime, creattime, 0)                             \
    X(ZQMessage*, Message, message, nullptr)                    \
    X(ZQMessageTemplate*, MessageTemplate, messageTemplate, nullptr)

/** One mail of the player. The catalogue message and template links are not owned (null when none). */
class ZQUserMessage : public engine::Ref {
public:
    ZQUserMessage() = default;
    ~ZQUserMessage() override = default;
    ZQ_USER_MESSAGE_FIELDS(ZQ_RECORD_ACCESSORS)

    /** Whether the mail still has something to take: not taken and some amount above 0. */
    bool isHasReceive() const;

private:
    ZQ_USER_MESSAGE_FIELDS(ZQ_RECORD_MEMBER)
};

/**
 * One per account, made and owned by it; owns every record it holds (records handed to a
 * setter become the manager's; those held before and not handed back are released). The
 * catalogue and templates are read from the two tables once, at construction, in table order.
 * Lookups scan from the front; operations on a mail id that is not listed do nothing.
 * Main thread only.
 */
class MessageManager : public engine::Ref {
public:
    MessageManager();
    ~MessageManager() override;
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    virtual std::vector<ZQUserMessage*> getUserMessageVector() const { return _mails; }
    virtual void setUserMessageVector(std::vector<ZQUserMessage*> mails);
    virtual std::vector<ZQMessage*> getMessageScVector() const { return _messages; }
    virtual void setMessageScVector(std::vector<ZQMessage*> messages);
    virtual std::vector<ZQMessageTemplate*> getMessageTemplateScVector() const { return _templates; }
    virtual void setMessageTemplateScVector(std::vector<ZQMessageTemplate*> templates);
    virtual int getMessageNotReadCount() const { return _notReadCount; }
    virtual void setMessageNotReadCount(int count) { _notReadCount = count; }

    ZQMessage* getMessageForMsid(int msid) const;
    ZQMessageTemplate* getMessageTemplateForMtid(int mtid) const;
    ZQUserMessage* getUserMessageForUmid(int umid) const;
    void readeMessage(int umid);
    /** Removes and releases the first mail with that id. */
    void deleteMessage(int umid);
    /** Takes the attachments once, into the player's own account (nothing while there is none). */
    void receiveMessage(int umid);
    /** The same into `account`; a null account marks the mail taken and adds nothing. */
    void receiveMessage(int umid, ZQAccount* account);

    /**
     * One finished mail from a wire row, for `owner` (its name fills "<$username>", its pets
     * name the loved pet): catalogue texts and rewards, localization and the template's
     * placeholders. Null when the row's catalogue message is in state 1. The new record is
     * the caller's. A null owner counts as a player with no name and no pets.
     */
    ZQUserMessage* buildUserMessage(const FUNCTION::mUserMessage_userMessage& row, const ZQAccount* owner) const;
    /**
     * Installs one mailbox answer: starts from the mails held when `keep` is non-zero, else
     * from none; each built mail goes to the front when both `keep` and `direction` are
     * non-zero, else to the end.
     */
    void applyMessageList(const FUNCTION::mUserMessage& list, int keep, int direction, const ZQAccount* owner);

private:
    std::vector<ZQUserMessage*> _mails;
    std::vector<ZQMessage*> _messages;
    std::vector<ZQMessageTemplate*> _templates;
    int _notReadCount = 0;
};
