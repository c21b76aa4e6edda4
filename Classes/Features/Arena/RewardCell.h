// RewardCell: one row of the ranking rewards window: when the period was, the place, the reward and the receive button or a status.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/ui/TableViewCell.h"

class ButtonNormal;
class RewardData;
namespace engine {
class Label;
class Node;
}

/**
 * Shows one place of the window's list and refills in place for whichever place it is given;
 * it retains its place while it shows it. Taking the reward credits the account at once, tells
 * the server which period was taken, lowers the ranking's badge count (never below 0) and posts
 * "addNotiUpdataRunking", then "notifiRunkNum". Main thread only.
 */
class RewardCell : public engine::TableViewCell {
public:
    static constexpr int kBackgroundBodyTag = 321;
    static constexpr const char* kUpdateNotification = "addNotiUpdataRunking";
    static constexpr const char* kCountNotification = "notifiRunkNum";

    /** A new autoreleased row, or null (a null place or a type outside 0 to 2). */
    static RewardCell* createRewardCell(RewardData* place, const engine::Size& size, int period, int lastRewardedRank,
                                        int type);
    /** Shows another place (or the same one again). Nothing for a null place. */
    void updataRewardCell(RewardData* place, int period, int lastRewardedRank);
    /** The receive button's handler. */
    void receiveTouch();

    virtual int getRewardType() const { return _type; }
    virtual void setRewardType(int type);

    /**
     * When the period was, seen at server time `now` in local time: for period 0 the days since
     * the "%Y%m%d" date `time` ("TXT_BASE_YESTERDAY" for one), for any other period the weeks
     * since the year and week of `time` split at "W" ("TXT_BASE_LAST_WEEK" for one or another
     * year). A time of neither form gives "" (a date that does not read also writes "error" to
     * standard error). The text is never used as a format.
     */
    static std::string periodText(int period, const std::string& time, int now);

    RewardData* getPlace() const { return _place; }
    engine::Node* getBackground() const { return _background; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::Label* getRankLabel() const { return _rankLabel; }
    ButtonNormal* getReceiveButton() const { return _button; }
    engine::Label* getStatusLabel() const { return _statusLabel; }
    engine::Node* getResourceNode() const { return _resourceNode; }

protected:
    RewardCell() = default;
    ~RewardCell() override;
    bool initRewardCell(RewardData* place, const engine::Size& size, int period, int lastRewardedRank, int type);

    void createUpdataBgNode();
    void createUpdataTime();
    void createUpdataRanking();
    void createUpdataButton();
    void createUpdataResource();

private:
    void setBackgroundColor(const engine::Color3B& color);
    bool beyondRewards() const;

    engine::Node* _background = nullptr;
    engine::Size _size;
    int _period = 0;
    RewardData* _place = nullptr;  // retained
    engine::Label* _timeLabel = nullptr;
    engine::Label* _rankLabel = nullptr;
    ButtonNormal* _button = nullptr;
    engine::Label* _statusLabel = nullptr;
    engine::Node* _resourceNode = nullptr;
    int _lastRewardedRank = 0;
    int _type = 0;
};
