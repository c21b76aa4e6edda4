// ResourceData and RewardData: one tier of a ranking reward table and one rewarded place of a past period.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

/** One reward tier: `number` of resource or item `type` for places up to threshold rank `runking`. */
class ResourceData : public engine::Ref {
public:
    ResourceData() = default;
    ResourceData(int type, int number, int runking) : _type(type), _number(number), _runking(runking) {}
    ~ResourceData() override = default;

    virtual int gettype() const { return _type; }
    virtual void settype(int type) { _type = type; }
    virtual int getNumber() const { return _number; }
    virtual void setNumber(int number) { _number = number; }
    virtual int getRunking() const { return _runking; }
    virtual void setRunking(int runking) { _runking = runking; }

private:
    int _type = 0;
    int _number = 0;
    int _runking = 0;
};

/**
 * One place the player held in a past period, with its reward (at most one tier, retained
 * here and released with the place) and whether it has been taken.
 */
class RewardData : public engine::Ref {
public:
    RewardData() = default;
    ~RewardData() override;
    RewardData(const RewardData&) = delete;
    RewardData& operator=(const RewardData&) = delete;

    /** The list's second number (helper value, kingdom rank); kept, not shown. */
    virtual int getValue() const { return _value; }
    virtual void setValue(int value) { _value = value; }
    /** The period's key as the server sent it: a "%Y%m%d" date or a year, "W" and a week. */
    virtual const std::string& getTime() const { return _time; }
    virtual void setTime(const std::string& time) { _time = time; }
    /** The rank that decides the reward. */
    virtual int getRanking() const { return _ranking; }
    virtual void setRanking(int ranking) { _ranking = ranking; }
    virtual const std::vector<ResourceData*>& getResourceVector() const { return _resources; }
    /** Retains the new tiers (nulls left out) and releases the old ones. */
    virtual void setResourceVector(const std::vector<ResourceData*>& resources);
    /** 1 once taken. */
    virtual int getReceive() const { return _receive; }
    virtual void setReceive(int receive) { _receive = receive; }

private:
    int _value = 0;
    std::string _time;
    int _ranking = 0;
    std::vector<ResourceData*> _resources;
    int _receive = 0;
};

namespace arena {
/** The decimal integer at the start of `text` (blanks and one sign allowed), clamped to int; 0 without digits. */
int readDecimal(const std::string& text);
}  // namespace arena
