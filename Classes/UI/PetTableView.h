// PetTableView, its delegate and PetTableViewCell: raw touch phases on the tapped cell, and the shadowed cell.
#pragma once

#include "UI/TableViewPet.h"
#include "engine/base/Vector.h"
#include "engine/ui/TableViewCell.h"

class PetTableView;

/** Hears the touch phases on the cell under a press; every operation does nothing by default. */
class PetTableViewDelegate {
public:
    virtual ~PetTableViewDelegate() = default;
    virtual void touchBegin(PetTableView* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
    /** At every move more than 5 points sideways from the press. */
    virtual void touchMoving(PetTableView* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
    virtual void touchEnd(PetTableView* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
    virtual void touchCancel(PetTableView* table, engine::TableViewCell* cell) { (void)table, (void)cell; }
};

/**
 * A table that also reports press, sideways move, release and cancel on the cell under the
 * press. The cell is the first child of the container (in child order, copied at the press)
 * whose tap rectangle, read in that child's own space, holds the touch; the table's own taps
 * are unchanged. The tapped node is kept until the next press. Main thread only.
 */
class PetTableView : public TableViewPet {
public:
    /** As TableViewPet::create with a direction; null on failure. */
    static PetTableView* create(TableViewPetDataSource* dataSource, const engine::Size& size, int direction);
    ~PetTableView() override;

    void setPetTableViewDelegate(PetTableViewDelegate* delegate) { _petTableViewDelegate = delegate; }
    PetTableViewDelegate* getPetTableViewDelegate() const { return _petTableViewDelegate; }
    /** The touchable part of a cell, in the cell's own space (zero until set). */
    void setTapRect(const engine::Rect& rect) { _tapRect = rect; }
    const engine::Rect& getTapRect() const { return _tapRect; }

    engine::Node* findTapNode(const engine::Touch* touch) const;
    bool nodeRectContainTouch(const engine::Node* node, const engine::Touch* touch) const;
    /** The tap rectangle holds the point (edges included); the node only supplies the space. */
    bool nodeRectContainPosition(const engine::Node* node, const engine::Vec2& point) const;

    engine::Node* getTapNode() const { return _tapNode; }
    engine::TableViewCell* getTapCell() const { return _tapCell; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    PetTableView() = default;

private:
    PetTableViewDelegate* _petTableViewDelegate = nullptr;
    engine::Vector<engine::Node*> _children;
    engine::Node* _tapNode = nullptr;         // held by _children
    engine::TableViewCell* _tapCell = nullptr;
    engine::Rect _tapRect;
    engine::Vec2 _pressLocation;
};

/**
 * A table cell over a shadowed background (tag 100, its tinted part tag 321) that shows the
 * pressed colour while a finger is on it. Its own listener claims presses inside the
 * background without swallowing, so the table under it still scrolls; only a release puts the
 * normal colour back. Main thread only.
 */
class PetTableViewCell : public engine::TableViewCell {
public:
    static constexpr int kBackgroundTag = 100;

    /** The background is UiUtil::createShadowBg(colour, size, type, f1..f4, 4·s, inner); f5 is unused. */
    static PetTableViewCell* create(const engine::Color3B& color, const engine::Size& size, int shadowType, float f1,
                                    float f2, float f3, float f4, float f5);
    ~PetTableViewCell() override;
    bool initWithCell(const engine::Color3B& color, const engine::Size& size, int shadowType, float f1, float f2,
                      float f3, float f4, float f5);

    void setPressedColor(const engine::Color3B& color) { _pressedColor = color; }
    const engine::Color3B& getPressedColor() const { return _pressedColor; }
    /** Tints the background's inner part; nothing when either is missing. */
    void setColor(const engine::Color3B& color) override;
    /** The inner part's colour, or (0, 0, 0) when the background or its inner part is missing. */
    engine::Color3B getBgColor() const;

protected:
    PetTableViewCell() = default;

private:
    engine::Color3B _pressedColor = engine::Color3B(0, 0, 0);
    engine::Color3B _bgColor;
};
