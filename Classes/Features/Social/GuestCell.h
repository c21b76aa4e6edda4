// GuestCell: one guest-book list row: an entry (writer's level, name, VIP badge, friend mark, age, text, private-entry eye) or the loading placeholder.
#pragma once

#include <functional>

#include "UI/BaseButton.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class GuestBookInfoData;
namespace engine {
class Label;
class LayerColor;
class Sprite;
}

/**
 * The entry's parts sit on the row's background, so the loading row (no entry) hides them
 * with it and shows the turning windmill instead; a reused row is refilled in place. The
 * entry is not owned and must outlive the row's use of it. The writer is the reader when the
 * entry's poster id is the player's own uid. Main thread only.
 */
class GuestCell : public engine::Node {
public:
    using Callback = BaseButton::Listener;
    static constexpr int kLevelTag = 121;
    static constexpr int kNameTag = 122;
    static constexpr int kFriendTag = 133;
    static constexpr int kContentTag = 134;
    static constexpr const char* kVipName = "vipnode";

    /** A new autoreleased row; a null entry makes the loading row. Null when it cannot be set up. */
    static GuestCell* createGuestCell(int index, GuestBookInfoData* entry, const engine::Size& size);
    virtual bool initWithCell(int index, GuestBookInfoData* entry, const engine::Size& size);
    /** The same for a reused row. */
    void updataCell(int index, GuestBookInfoData* entry, const engine::Size& size);

    virtual int getIdx() const { return _index; }
    virtual void setIdx(int index) { _index = index; }
    virtual float getFontHeiht() const { return _fontHeight; }
    virtual void setFontHeiht(float height) { _fontHeight = height; }

    /** The highlight colour; restoreColor puts the row's own colour back. */
    void changeColor();
    void restoreColor();
    /** Swaps the row's own colour between the even and the odd one, and applies it. */
    void setBGColor();
    engine::Node* getVipNode() const;
    /** Makes the eye once (only with a background) and shows or hides it. */
    void addEyes(bool show);
    void addTouchBangenCell(const Callback& fn) { _eyePressed = fn; }
    void addTouchEndCell(const Callback& fn) { _eyeReleased = fn; }
    /** Rebuilds the age text when the label is shown. */
    void updataTimeLabel();

    GuestBookInfoData* getEntry() const { return _entry; }
    const engine::Color3B& getOwnColour() const { return _ownColour; }
    engine::LayerColor* getBackground() const { return _background; }
    engine::Sprite* getEye() const { return _eye; }
    engine::Label* getTimeLabel() const { return _timeLabel; }
    engine::Sprite* getWindmill() const { return _windmill; }

protected:
    GuestCell() = default;

private:
    void fill(int index, GuestBookInfoData* entry, const engine::Size& size);
    void fillEntry(const GuestBookInfoData& entry);
    void showLoading(bool loading);
    void placeTimeLabel();
    std::string ageText() const;

    int _index = 0;
    GuestBookInfoData* _entry = nullptr;  // not owned
    engine::Size _size;
    int _creattime = 0;
    float _fontHeight = 0.f;
    engine::Color3B _ownColour;
    engine::LayerColor* _background = nullptr;
    engine::Sprite* _eye = nullptr;
    engine::Vec2 _eyeScale{1.f, 1.f};
    engine::Label* _timeLabel = nullptr;
    engine::Sprite* _windmill = nullptr;
    Callback _eyePressed;
    Callback _eyeReleased;
};
