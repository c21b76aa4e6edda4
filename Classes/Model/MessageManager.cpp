// MessageManager: the catalogue, building mails from rows and templates, reading, deleting and taking attachments.
#include "Model/MessageManager.h"

#include <algorithm>
#include <charconv>

#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "Foundation/UiUtilText.h"
#include "Foundation/ZBase64.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"
#include "user_function.pb.h"

namespace {

std::string decodeBase64(const std::string& text) { return ZBase64::DecodeText(text); }

// A pet id sent as text; anything that is not a decimal number names no pet.
int upidFromText(const std::string& text) {
    // Stays 0 when from_chars fails, so empty text, text with no leading number and a value too
    // large for an int all give 0.
    int upid = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), upid);
    (void)end;
    return err == std::errc() ? upid : 0;
}

// The name of the owner's pet with that id; empty when the owner no longer has it.
std::string ownedPetName(const ZQAccount* owner, int upid) {
    // A null owner, an owner without a pets manager and an unknown id all end in an empty name, so
    // the placeholder is then replaced by nothing rather than left showing.
    if (!owner || !owner->getPetsManager()) return {};
    const ZQMyPetBreedInfo* pet = owner->getPetsManager()->getMyPetBreedInfoForUpid(upid);
    return pet ? pet->getName() : std::string();
}

void replaceBoth(std::string& title, std::string& body, const char* pattern, const std::string& value) {
    title = UiUtilText::stringByReplacingOccurrencesOfString(title, pattern, value.c_str());
    body = UiUtilText::stringByReplacingOccurrencesOfString(body, pattern, value.c_str());
}

}  // namespace

// Amounts of 0, 5 and 0 on an untaken mail give true; once receiveMessage has set the flag to 1
// the same mail gives false. Only amounts decide, so a reward id with amount 0 does not count.
bool ZQUserMessage::isHasReceive() const {
    return _receive == 0 && (_get1value > 0 || _get2value > 0 || _get3value > 0);
}

// Copies both tables into records the manager owns until the destructor or a catalogue setter
// releases them. Table order matters because the lookups stop at the first match, so of two rows
// with the same id the earlier one is used.
MessageManager::MessageManager() {
    for (const auto& row : ScDataManager::getInstance()->getMessage().message) {
        auto* m = new ZQMessage();
        m->setMsid(row.msid);
        m->setState(row.state);
        m->setTitle(row.title);
        m->setContent(row.content);
        m->setGet1type(row.get1type);
        m->setGet1id(row.get1id);
        m->setGet1value(row.get1value);
        m->setGet2type(row.get2type);
        m->setGet2id(row.get2id);
        m->setGet2value(row.get2value);
        m->setGet3type(row.get3type);
        m->setGet3id(row.get3id);
        m->setGet3value(row.get3value);
        _messages.push_back(m);
    }
    for (const auto& row : ScDataManager::getInstance()->getMessageTemplate().messageTemplate) {
        auto* t = new ZQMessageTemplate();
        t->setMtid(row.mtid);
        t->setUnkey(row.unkey);
        t->setTitle(row.title);
        t->setContent(row.content);
        _templates.push_back(t);
    }
}

MessageManager::~MessageManager() {
    // Mails first: they point at catalogue records.
    owned_list::releaseAll(_mails);
    owned_list::releaseAll(_messages);
    owned_list::releaseAll(_templates);
}

void MessageManager::setUserMessageVector(std::vector<ZQUserMessage*> mails) {
    owned_list::replace(_mails, std::move(mails));
}

void MessageManager::setMessageScVector(std::vector<ZQMessage*> messages) {
    // Mails hold bare pointers to catalogue records, so they are moved to the new list, matched by
    // msid, while the old records are still alive. The order also matters because the next line
    // moves the list away.
    owned_list::relink(_mails, &ZQUserMessage::getMessage, &ZQUserMessage::setMessage, messages, &ZQMessage::getMsid);
    owned_list::replace(_messages, std::move(messages));
}

void MessageManager::setMessageTemplateScVector(std::vector<ZQMessageTemplate*> templates) {
    // Same order as for the catalogue messages, here matched by mtid: links first, then the old
    // templates may go.
    owned_list::relink(_mails, &ZQUserMessage::getMessageTemplate, &ZQUserMessage::setMessageTemplate, templates,
                       &ZQMessageTemplate::getMtid);
    owned_list::replace(_templates, std::move(templates));
}

ZQMessage* MessageManager::getMessageForMsid(int msid) const {
    for (ZQMessage* m : _messages) {
        if (m->getMsid() == msid) return m;
    }
    return nullptr;
}

ZQMessageTemplate* MessageManager::getMessageTemplateForMtid(int mtid) const {
    for (ZQMessageTemplate* t : _templates) {
        if (t->getMtid() == mtid) return t;
    }
    return nullptr;
}

ZQUserMessage* MessageManager::getUserMessageForUmid(int umid) const {
    for (ZQUserMessage* m : _mails) {
        if (m->getUmid() == umid) return m;
    }
    return nullptr;
}

// Changes only the local record; the separate unread count is left as it was.
void MessageManager::readeMessage(int umid) {
    if (ZQUserMessage* m = getUserMessageForUmid(umid)) m->setRead(1);
}

void MessageManager::deleteMessage(int umid) {
    const auto it = std::find_if(_mails.begin(), _mails.end(), [umid](const ZQUserMessage* m) { return m->getUmid() == umid; });
    if (it == _mails.end()) return;
    ZQUserMessage* removed = *it;
    // The pointer leaves the list before the release, so the list never holds a record that may
    // already be destroyed.
    _mails.erase(it);
    removed->release();
}

void MessageManager::receiveMessage(int umid) { receiveMessage(umid, myAccount); }

void MessageManager::receiveMessage(int umid, ZQAccount* account) {
    ZQUserMessage* m = getUserMessageForUmid(umid);
    if (!m || m->getReceive() != 0) return;
    // Marked before anything is credited, so a second call for this mail, even one made while the
    // amounts are being added, stops at the check above.
    m->setReceive(1);
    if (!account) return;
    const std::pair<int, int> attachments[] = {
        {m->getGet1id(), m->getGet1value()}, {m->getGet2id(), m->getGet2value()}, {m->getGet3id(), m->getGet3value()}};
    // Only id and amount are passed on; the type fields play no part. A mail with id 7 and amount
    // 50 in its first slot and zeros elsewhere makes one call, with 7 and 50.
    for (const auto& [id, amount] : attachments) {
        if (amount != 0) account->setChangeResourceValue(id, amount);
    }
}

ZQUserMessage* MessageManager::buildUserMessage(const FUNCTION::mUserMessage_userMessage& row, const ZQAccount* owner) const {
    // An msid of 0 or below, or one the catalogue lacks, gives no catalogue message, and the mail
    // then lives on the row's own texts and rewards.
    ZQMessage* catalogue = row.msid() > 0 ? getMessageForMsid(row.msid()) : nullptr;
    // Checked before the record is allocated, so a dropped mail leaves nothing to release.
    if (catalogue && catalogue->getState() == 1) return nullptr;

    auto* mail = new ZQUserMessage();
    mail->setUmid(row.umid());
    mail->setUid(row.uid());
    mail->setFromuid(row.fromuid());
    mail->setMsid(row.msid());
    mail->setMtid(row.mtid());
    mail->setRead(row.read());
    mail->setDelete(row.delete_());
    // Of the three values only this one arrives as Base64; the other two are stored as sent.
    mail->setValue1(decodeBase64(row.value1()));
    mail->setValue2(row.value2());
    mail->setValue3(row.value3());
    mail->setGet1type(row.get1type());
    mail->setGet1id(row.get1id());
    mail->setGet1value(row.get1value());
    mail->setGet2type(row.get2type());
    mail->setGet2id(row.get2id());
    mail->setGet2value(row.get2value());
    mail->setGet3type(row.get3type());
    mail->setGet3id(row.get3id());
    mail->setGet3value(row.get3value());
    mail->setReceive(row.receive());
    mail->setCreattime(row.creattime());

    std::string title = row.title();
    std::string body = row.content();
    // State 0 overrides the row entirely: a row amount of 100 against a catalogue amount of 50
    // gives a mail worth 50, and a catalogue amount of 0 clears the row's. With any other state
    // the row's data stands and no link is set.
    if (catalogue && catalogue->getState() == 0) {
        mail->setMessage(catalogue);
        title = catalogue->getTitle();
        body = catalogue->getContent();
        mail->setGet1type(catalogue->getGet1type());
        mail->setGet1id(catalogue->getGet1id());
        mail->setGet1value(catalogue->getGet1value());
        mail->setGet2type(catalogue->getGet2type());
        mail->setGet2id(catalogue->getGet2id());
        mail->setGet2value(catalogue->getGet2value());
        mail->setGet3type(catalogue->getGet3type());
        mail->setGet3id(catalogue->getGet3id());
        mail->setGet3value(catalogue->getGet3value());
    }
    title = text(title);
    body = text(body);

    // A template replaces the texts chosen so far, even those of the catalogue, but leaves the
    // rewards alone. Its keys are localized before the placeholders are filled, since the key must
    // reach the lookup unchanged.
    if (ZQMessageTemplate* tmpl = row.mtid() > 0 ? getMessageTemplateForMtid(row.mtid()) : nullptr) {
        mail->setMessageTemplate(tmpl);
        title = text(tmpl->getTitle());
        body = text(tmpl->getContent());
        replaceBoth(title, body, "<$username>", owner ? owner->getUsername() : std::string());
        // The key decides which values fill the numbered placeholders; a template of any other
        // kind gets only the user name.
        const std::string kind = tmpl->getUnkey();
        if (kind == "SYSMESSAGE_TEMPLATE_ADD_FRIEND_YES" || kind == "SYSMESSAGE_TEMPLATE_ADD_FRIEND_NO") {
            replaceBoth(title, body, "<$1>", mail->getValue1());
        } else if (kind == "SYSMESSAGE_TEMPLATE_BE_LOVED") {
            // Here the third value is a pet id as text: "12" looks up the owner's pet 12 and
            // inserts its name.
            replaceBoth(title, body, "<$1>", ownedPetName(owner, upidFromText(mail->getValue3())));
            replaceBoth(title, body, "<$2>", mail->getValue1());
        } else if (kind == "SYSMESSAGE_TEMPLATE_ARENA_PROMOTION") {
            replaceBoth(title, body, "<$1>", mail->getValue2());
            replaceBoth(title, body, "<$2>", mail->getValue3());
        }
    }
    mail->setTitle(std::move(title));
    mail->setContent(std::move(body));
    return mail;
}

// With mails A, B held and a page 1, 2, 3, keep and direction both non-zero give 3, 2, 1, A, B;
// keep alone gives A, B, 1, 2, 3; keep at 0 gives 1, 2, 3 whatever the direction, and A and B are
// released.
void MessageManager::applyMessageList(const FUNCTION::mUserMessage& list, int keep, int direction, const ZQAccount* owner) {
    std::vector<ZQUserMessage*> built;
    for (const auto& row : list.messagelist()) {
        // Rows whose catalogue message is in state 1 come back null and are skipped, so the page
        // can be shorter than the answer.
        if (ZQUserMessage* mail = buildUserMessage(row, owner)) built.push_back(mail);
    }
    std::vector<ZQUserMessage*> held;
    if (keep != 0) held = _mails;
    std::vector<ZQUserMessage*> next;
    next.reserve(held.size() + built.size());
    if (keep != 0 && direction != 0) {
        // Each new mail goes to the front in turn, so the page ends up reversed before the held ones.
        for (auto it = built.rbegin(); it != built.rend(); ++it) next.push_back(*it);
        for (ZQUserMessage* m : held) next.push_back(m);
    } else {
        for (ZQUserMessage* m : held) next.push_back(m);
        for (ZQUserMessage* m : built) next.push_back(m);
    }
    // Held mails are handed back in the new list, which keeps the setter from releasing them; the
    // built ones pass into the manager's ownership here.
    setUserMessageVector(std::move(next));
}
