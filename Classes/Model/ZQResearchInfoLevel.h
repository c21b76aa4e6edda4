// Research records: the catalogue rows (ZQResearchType, ZQResearchInfo, ZQResearchLevel) and the player's research (ZQResearchInfoLevel).
#pragma once

#include <string>

#include "Foundation/GameDataBuildings.h"
#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_RESEARCH_TYPE_FIELDS(F)      \
    F(int, Rtid, rtid, 0)               \
    F(int, Prertid, prertid, 0)         \
    F(int, Sort, sort, 0)               \
    F(std::string, Name, name, {})      \
    F(std::string, Intro, intro, {})

/** One row of "res/sc/researchType.sc"; `prertid` 0 marks a root type. */
class ZQResearchType : public engine::Ref {
public:
    ZQResearchType() = default;
    explicit ZQResearchType(const GameData::s_researchType::MResearchType& row);
    ~ZQResearchType() override = default;

    ZQ_RESEARCH_TYPE_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_RESEARCH_TYPE_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_RESEARCH_INFO_FIELDS(F)      \
    F(int, Riid, riid, 0)               \
    F(int, Rtid, rtid, 0)               \
    F(int, Sort, sort, 0)               \
    F(std::string, Name, name, {})      \
    F(std::string, Icon, icon, {})      \
    F(int, Upgrade, upgrade, 0)         \
    F(std::string, Intro, intro, {})

/** One row of "res/sc/researchInfo.sc"; `upgrade` 1: levels that follow one another, else one level. */
class ZQResearchInfo : public engine::Ref {
public:
    ZQResearchInfo() = default;
    explicit ZQResearchInfo(const GameData::s_researchInfo::MResearchInfo& row);
    ~ZQResearchInfo() override = default;

    ZQ_RESEARCH_INFO_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_RESEARCH_INFO_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_RESEARCH_LEVEL_FIELDS(F)          \
    F(int, Rlid, rlid, 0)                    \
    F(int, Riid, riid, 0)                    \
    F(int, Level, level, 0)                  \
    F(int, Academylevel, academylevel, 0)    \
    F(int, Userlevel, userlevel, 0)          \
    F(int, Stuff1id, stuff1id, 0)            \
    F(int, Stuff1value, stuff1value, 0)      \
    F(int, Stuff2id, stuff2id, 0)            \
    F(int, Stuff2value, stuff2value, 0)      \
    F(int, Stuff3id, stuff3id, 0)            \
    F(int, Stuff3value, stuff3value, 0)      \
    F(int, Paymode, paymode, 0)              \
    F(int, Price, price, 0)                  \
    F(int, Get1type, get1type, 0)            \
    F(int, Get1id, get1id, 0)                \
    F(int, Get1value, get1value, 0)          \
    F(int, Researchtime, researchtime, 0)

/** One row of "res/sc/researchLevel.sc": a research at one level; a stuff amount of 0 or less needs nothing. */
class ZQResearchLevel : public engine::Ref {
public:
    ZQResearchLevel() = default;
    explicit ZQResearchLevel(const GameData::s_researchLevel::MResearchLevel& row);
    ~ZQResearchLevel() override = default;

    ZQ_RESEARCH_LEVEL_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_RESEARCH_LEVEL_FIELDS(ZQ_RECORD_MEMBER)
};

#define ZQ_RESEARCH_INFO_LEVEL_FIELDS(F)                         \
    F(ZQResearchInfo*, ResearchInfo, researchInfo, nullptr)      \
    F(ZQResearchLevel*, ResearchLevel, researchLevel, nullptr)   \
    F(ZQResearchType*, ResearchType, researchType, nullptr)      \
    F(int, Id, id, 0)                                            \
    F(int, Riid, riid, 0)                                        \
    F(int, Rlid, rlid, 0)                                        \
    F(int, State, state, 0)                                      \
    F(int, New, new, 1)                                          \
    F(int, Finishtime, finishtime, 0)
// `isAcademy` sits between the two lists: its getter is the start test getIsAcademy.
#define ZQ_RESEARCH_INFO_LEVEL_LATER_FIELDS(F)                   \
    F(bool, IsAcademyMaxLevel, isAcademyMaxLevel, false)         \
    F(int, AcademyNum, academyNum, 1)

/**
 * The player's record of one research. The three catalogue pointers belong to the research
 * manager that linked the record (ResearchManager::createResearchInfoLevel); `rlid` 0 means no
 * level is completed yet; `state` 1 runs until `finishtime`; the price is paid per unit of
 * `academyNum`. The start tests read the player's own account (myAccount): without it, or
 * without a linked level row, every test fails except the academy test's "no academy" case.
 */
class ZQResearchInfoLevel : public engine::Ref {
public:
    ZQResearchInfoLevel() = default;
    ~ZQResearchInfoLevel() override = default;

    ZQ_RESEARCH_INFO_LEVEL_FIELDS(ZQ_RECORD_ACCESSORS)
    /** isAcademyUserLevel and isAcademyMaxAcademyLevel, computed now; the result is also stored. */
    virtual bool getIsAcademy();
    virtual void setIsAcademy(bool value) { _isAcademy = value; }
    ZQ_RESEARCH_INFO_LEVEL_LATER_FIELDS(ZQ_RECORD_ACCESSORS)

    /** The account holds at least price x academyNum of the level's pay resource. */
    virtual bool isAcademyResources();
    /** isAcademyResources, and each required item held at its amount (not multiplied by academyNum). */
    virtual bool isAcademyResourcesStuff();
    /** The player level reaches the level row's `userlevel`. */
    virtual bool isAcademyUserLevel();
    /** True without an academy building; else its level reaches the row's `academylevel`. */
    virtual bool isAcademyMaxAcademyLevel();
    /**
     * The level row to research next (owned by the manager): for a levelled research the row
     * after the current one (null at the last), or its first row while `rlid` is 0; for any
     * other research the current row.
     */
    virtual ZQResearchLevel* getNextResearchLevel();

private:
    ZQ_RESEARCH_INFO_LEVEL_FIELDS(ZQ_RECORD_MEMBER)
    bool _isAcademy = false;
    ZQ_RESEARCH_INFO_LEVEL_LATER_FIELDS(ZQ_RECORD_MEMBER)
};
