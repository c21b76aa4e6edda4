// PeopleInfoManager: the island's people with their pictures and lines, and the weighted draw of a building tip.
#pragma once

#include <string>
#include <vector>

#include "Model/ModelProperty.h"
#include "engine/base/Ref.h"

/** One building tip: the face shown, the line's text key, and its weight in the draw. */
struct BuildingTips {
    std::string face;
    std::string say;
    int sort = -1;
};

/** One set of a person's lines. */
struct PeopleInfoSay {
    std::string noHouse;
    std::string selectMusic;
    std::vector<BuildingTips> buildingTips;
};

/** A person of the island (a row of "peopleInfo"). */
class ZQPeopleInfo : public engine::Ref {
public:
    PI_PROPERTY(int, Ppid, ppid, 0)
    PI_PROPERTY(int, Type, type, 0)
    PI_PROPERTY(std::string, Name, name, {})
    PI_PROPERTY(std::string, Rsbase, rsbase, {})
    PI_PROPERTY(std::vector<std::string>, Face, face, {})
    PI_PROPERTY(std::vector<int>, Nowalk, nowalk, {})
    PI_PROPERTY(std::string, Rsphoto, rsphoto, {})
    PI_PROPERTY(std::string, Rsicon, rsicon, {})
    PI_PROPERTY(std::string, Intro, intro, {})
    PI_PROPERTY(std::vector<PeopleInfoSay>, PeopleInfoSayVec, peopleInfoSayVec, {})
public:
    /** A copy of the first set of lines; an empty one when the person has none. */
    PeopleInfoSay getPeopleInfoSay() const;
    /**
     * The index of a tip of the first set, drawn with UiUtilText::random so that each tip's chance
     * is its sort over the sum of the positive sorts; -1 when no tip has a positive sort.
     */
    int getRandomIndex() const;
};

/** One per account, made and owned by it; reads the "peopleInfo" table once, when made. */
class PeopleInfoManager : public engine::Ref {
public:
    PeopleInfoManager();
    ~PeopleInfoManager() override;
    PeopleInfoManager(const PeopleInfoManager&) = delete;
    PeopleInfoManager& operator=(const PeopleInfoManager&) = delete;

    /** The first person with that ppid, or null; the manager keeps it. */
    ZQPeopleInfo* getPeopleInfoForPpid(int ppid) const;

private:
    std::vector<ZQPeopleInfo*> _people;
};
