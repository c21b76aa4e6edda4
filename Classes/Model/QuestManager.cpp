// QuestManager: the quest catalogue and user quests built from the quest table, the login list, the next quest of an island.
#include "Model/QuestManager.h"

#include "Foundation/ScDataManager.h"
#include "Model/ZQOwnedList.h"
#include "user_function.pb.h"

// Builds one user quest per quest-table row, each owning a copy of its row, and keeps them in one
// list that the look-ups scan in order. A login list adds no records: it clears the progress of
// the existing ones and fills in those it matches by qiid. The next quest of an island is worked
// out from the same list together with the quest order of the island row, so the answer follows
// the states last applied.
ZQQuestInfo::ZQQuestInfo(const GameData::s_quest::MQuest& row)
    : _qiid(row.qiid),
      _cpid(row.cpid),
      _name(row.name),
      _level(row.level),
      _paymode(row.paymode),
      _price(row.price),
      _usetime(row.usetime),
      _sort(row.sort),
      _bulb(row.bulb),
      _kidnap(row.kidnap),
      _boss(row.boss),
      _treasure(row.treasure),
      _rsbackgroud(row.rsbackgroud.begin(), row.rsbackgroud.end()),
      _foundpets(row.foundpets.begin(), row.foundpets.end()),
      _founditems(row.founditems.begin(), row.founditems.end()) {}

ZQUserQuest::~ZQUserQuest() {
    if (_questInfo) _questInfo->release();
}

void ZQUserQuest::setQuestInfo(ZQQuestInfo* info) {
    // Setting the record already held must do nothing, as the lines below would release it and
    // then keep a pointer to it.
    if (info == _questInfo) return;
    if (_questInfo) _questInfo->release();
    _questInfo = info;
}

QuestManager::QuestManager() { init(); }

QuestManager::~QuestManager() { owned_list::releaseAll(_userQuests); }

void QuestManager::init() {
    for (const auto& row : ScDataManager::getInstance()->getQuest().quest) {
        auto* quest = new ZQUserQuest();
        quest->setQiid(row.qiid);
        quest->setCpid(row.cpid);
        quest->setQuestInfo(new ZQQuestInfo(row));
        _userQuests.push_back(quest);
    }
}

void QuestManager::setUserQuestVector(std::vector<ZQUserQuest*> quests) {
    owned_list::replace(_userQuests, std::move(quests));
}

void QuestManager::initUserQuest() {
    for (ZQUserQuest* q : _userQuests) {
        q->setState(0);
        q->setProgress(0);
        q->setEndtime(0);
        q->setFinishtime(0);
    }
}

void QuestManager::applyUserQuestList(const FUNCTION::mUserQuest& list) {
    // Resetting first leaves a quest that is absent from the list at state 0 rather than with
    // values from an earlier list. The cpid is not reset, so such a quest keeps the chapter it
    // had.
    initUserQuest();
    for (const auto& row : list.questlist()) {
        ZQUserQuest* q = getUserQuestForQiid(row.qiid());
        if (!q) continue;
        q->setCpid(row.cpid());
        q->setState(row.state());
        q->setProgress(row.progress());
        q->setEndtime(row.endtime());
        q->setFinishtime(row.finishtime());
    }
}

ZQUserQuest* QuestManager::getUserQuestForQiid(int qiid) const {
    for (ZQUserQuest* q : _userQuests) {
        if (q->getQiid() == qiid) return q;
    }
    return nullptr;
}

std::vector<ZQUserQuest*> QuestManager::getUserQuestingByCpid(int cpid) const {
    std::vector<ZQUserQuest*> out;
    for (ZQUserQuest* q : _userQuests) {
        if (q->getCpid() == cpid) out.push_back(q);
    }
    return out;
}

ZQUserQuest* QuestManager::getUserQuestingForCpid(int cpid) const {
    const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(cpid);
    if (!island) return nullptr;
    const auto& order = island->quest;
    const std::vector<ZQUserQuest*> quests = getUserQuestingByCpid(cpid);
    if (quests.empty()) return order.empty() ? nullptr : getUserQuestForQiid(order.front());
    for (ZQUserQuest* q : quests) {
        // Table order decides which unplayed quest wins here, not the island's own order.
        if (q->getState() == 0) return q;
    }
    // p is the island-list position of the last played quest in table order, which need not
    // be the furthest position.
    std::size_t p = 0;
    for (ZQUserQuest* q : quests) {
        for (std::size_t l = 0; l < order.size(); ++l) {
            if (q->getQiid() == order[l]) p = l;
        }
    }
    // With an order of 11, 12, 13 and p = 1 the result is quest 13, and p = 2 gives null. Adding
    // to p instead of subtracting from size() keeps an empty order from wrapping round: 1 >= 0
    // returns null.
    if (p + 1 >= order.size()) return nullptr;
    return getUserQuestForQiid(order[p + 1]);
}
