// ZQUserChapter: one world-map chapter (an island or a kingdom chapter) as the player holds it.
#pragma once

#include <string>
#include <vector>

#include "Model/ZQRecordMacros.h"
#include "engine/base/Ref.h"

#define ZQ_USER_CHAPTER_FIELDS(F)                            \
    F(int, Cpid, cpid, 0)                                    \
    F(int, State, state, 0)                                  \
    F(int, New, new, 1)                                      \
    F(int, Finishtime, finishtime, 0)                        \
    F(int, Get1type, get1type, 0)                            \
    F(int, Get1id, get1id, 0)                                \
    F(int, Get1value, get1value, 0)                          \
    F(int, Get2type, get2type, 0)                            \
    F(int, Get2id, get2id, 0)                                \
    F(int, Get2value, get2value, 0)                          \
    F(int, Get3type, get3type, 0)                            \
    F(int, Get3id, get3id, 0)                                \
    F(int, Get3value, get3value, 0)                          \
    F(int, Type, type, 0)                                    \
    F(bool, Island, island, false)                           \
    F(std::string, Name, name, {})                           \
    F(std::vector<int>, Unlockchapter, unlockchapter, {})

/**
 * Owned by the account's chapter list (ZQAccount::addChapter and addKingdomChapter fill it
 * from the chapter table). `state` 0 is locked, above 0 unlocked; `new` 1 marks it unseen.
 * Getters of the name and the unlock list return copies.
 */
class ZQUserChapter : public engine::Ref {
public:
    ZQUserChapter() = default;
    ~ZQUserChapter() override = default;

    ZQ_USER_CHAPTER_FIELDS(ZQ_RECORD_ACCESSORS)

private:
    ZQ_USER_CHAPTER_FIELDS(ZQ_RECORD_MEMBER)
};
