// ChatCell: one row of the chat window's list: the striped background, level badge, kind prefix, tappable name, VIP badge, friend icon, age and wrapped text.
#pragma once

#include <string>

#include "UI/BaseButton.h"
#include "engine/base/Types.h"
#include "engine/ui/TableViewCell.h"

namespace engine {
class Label;
class LayerColor;
}

/**
 * A row is built once by one of the five builders, chosen by the line's relation to the player;
 * every text it shows (names, chat text) is shown as it is, never read as a format. The name
 * label (tag 369) reports a tap to the name listener with the label and TouchBegan; the
 * listener lives with the label, so it never runs after the row is gone. Main thread only.
 */
class ChatCell : public engine::TableViewCell {
public:
    static constexpr int kNameTag = 369;
    static constexpr float kWidth = 895.f;
    static constexpr float kBaseHeight = 72.f;
    static constexpr float kTextWidth = 817.f;
    static constexpr int kTextFont = 17;
    static constexpr engine::Color3B kEven{248, 244, 233};
    static constexpr engine::Color3B kOdd{217, 232, 217};
    static constexpr engine::Color3B kHighlight{249, 233, 202};

    /** A new autoreleased row with that parity index; null when it cannot be set up. */
    static ChatCell* create(int index);
    bool initWithCell(int index);

    /** Height of a row showing `text`: the base plus the text wrapped in the system font. */
    static float rowHeight(const std::string& text);

    virtual int getUid() const { return _uid; }
    virtual void setUid(int uid) { _uid = uid; }
    void addTouchBeganListener(const BaseButton::Listener& fn) { _nameListener = fn; }

    /** Another player's line to the room. */
    void createCellNode(int userexp, const std::string& username, int viplevel, int sendtime,
                        const std::string& chattext, int uid);
    /** The player's own line to the room. */
    void createYouSay(int userexp, int viplevel, int sendtime, const std::string& chattext, int uid);
    /** The player's own private line; the name is the addressee's. */
    void createYouSend(int userexp, const std::string& sendtoname, int viplevel, int sendtime,
                       const std::string& chattext, int uid);
    /** A private line to the player. */
    void createSendMe(int userexp, const std::string& username, int viplevel, int sendtime,
                      const std::string& chattext, int uid);
    /** A system line: a badge in place of level, name and VIP. */
    void createSyatem(int sendtime, const std::string& chattext);

    void changeColor();
    void restoreColor();
    engine::Color3B getbgColor() const;
    /** Rebuilds the "(… ago)" text from the current server time. */
    void updataTimeLabel();

    int getIndex() const { return _index; }
    const engine::Color3B& getRowColor() const { return _rowColor; }
    engine::LayerColor* getBackground() const { return _background; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    /** The tappable name, or null for a row without one. */
    engine::Label* getNameLabel() const;
    engine::Label* getPrefixLabel() const { return _prefix; }
    engine::Label* getTextLabel() const { return _text; }
    engine::Node* getFriendIcon() const { return _friendIcon; }
    engine::Node* getSystemBadge() const { return _systemBadge; }

protected:
    ChatCell() = default;

private:
    enum class Kind { Other, YouSay, YouSend, SendMe, System };
    struct Parts {
        Kind kind;
        int userexp = 0;
        std::string name;
        int viplevel = 0;
        int sendtime = 0;
        std::string chattext;
        int uid = 0;
    };
    void build(const Parts& parts);
    void createColorbg(int index, const std::string& text);
    engine::Label* addName(const std::string& name, float x, float y);
    void addTouchName(engine::Label* name);
    std::string ageText() const;

    int _uid = 0;
    int _index = 0;
    int _sendtime = 0;
    engine::Color3B _rowColor = kEven;
    engine::LayerColor* _background = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::Label* _prefix = nullptr;
    engine::Label* _text = nullptr;
    engine::Node* _friendIcon = nullptr;
    engine::Node* _systemBadge = nullptr;
    BaseButton::Listener _nameListener;
};
