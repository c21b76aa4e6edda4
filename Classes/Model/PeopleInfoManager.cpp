// PeopleInfoManager: building the island's people from their table, and drawing building tips by weight.
#include "Model/PeopleInfoManager.h"

#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"

PeopleInfoSay ZQPeopleInfo::getPeopleInfoSay() const {
    return _peopleInfoSayVec.empty() ? PeopleInfoSay{} : _peopleInfoSayVec.front();
}

int ZQPeopleInfo::getRandomIndex() const {
    if (_peopleInfoSayVec.empty()) return -1;
    const std::vector<BuildingTips>& tips = _peopleInfoSayVec.front().buildingTips;
    // Walking the running sum draws the same index as a list holding each index `sort` times,
    // without building that list (a large weight in the data would make it huge).
    long long total = 0;
    for (const BuildingTips& tip : tips) {
        if (tip.sort > 0) total += tip.sort;
    }
    if (total <= 0 || total > 0x7fffffff) return -1;
    long long ticket = UiUtilText::random(static_cast<int>(total));
    for (size_t i = 0; i < tips.size(); ++i) {
        if (tips[i].sort <= 0) continue;
        if (ticket < tips[i].sort) return static_cast<int>(i);
        ticket -= tips[i].sort;
    }
    return -1;
}

PeopleInfoManager::PeopleInfoManager() {
    for (const auto& row : ScDataManager::getInstance()->getPeopleInfo().peopleInfo) {
        auto* person = new ZQPeopleInfo();
        person->setPpid(row.ppid);
        person->setType(row.type);
        person->setName(row.name);
        person->setRsbase(row.rsbase);
        person->setFace({row.face.begin(), row.face.end()});
        person->setNowalk({row.nowalk.begin(), row.nowalk.end()});
        person->setRsphoto(row.rsphoto);
        person->setRsicon(row.rsicon);
        person->setIntro(row.intro);
        for (const auto& set : row.say) {
            PeopleInfoSay say;
            for (const auto& bt : set.buildingtips) say.buildingTips.push_back({bt.face, bt.say, bt.sort});
            say.noHouse = set.home.NO_HOUSE;
            say.selectMusic = set.home.SELECT_MUSIC;
            // Each set replaces the one before: only the last set of the row remains.
            person->setPeopleInfoSayVec({say});
        }
        _people.push_back(person);
    }
}

PeopleInfoManager::~PeopleInfoManager() { model_refs::releaseAll(_people); }

ZQPeopleInfo* PeopleInfoManager::getPeopleInfoForPpid(int ppid) const {
    for (ZQPeopleInfo* p : _people) {
        if (p->getPpid() == ppid) return p;
    }
    return nullptr;
}
