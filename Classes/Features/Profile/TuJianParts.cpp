// TuJianParts: the shared pieces of the encyclopaedia tabs.
#include "Features/Profile/TuJianParts.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonNormal.h"
#include "UI/LabelEx.h"
#include "UI/TableViewPet.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace tujian {
namespace {
// Provides the building blocks of list tabs: emptied table cells, a column of caption buttons with
// one highlighted, a separator line and wrapped labels. addButtonColumn stacks its buttons in a
// plain node, colours them through colourGroup and puts the node in a scroll view with touch
// turned off. Sizes and places are given in reference units and passed through s() before use.
constexpr float kColumnWidth = 120;
constexpr float kColumnHeight = 375;
constexpr float kColumnCentreX = 70;
constexpr float kButtonHeight = 47;
constexpr float kButtonGap = 12;
constexpr float kViewWidth = 140;
constexpr float kViewHeight = 380;
constexpr float kViewX = 6;
constexpr float kViewY = 176;
constexpr float kSeparatorX = 156;
constexpr float kSeparatorDrop = 60;
constexpr float kSeparatorWidth = 4;
constexpr float kSeparatorHeight = 538;
}  // namespace

RowCell rowCell(TableViewPet* table, int rowTag) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = engine::TableViewCell::create();
    // A reused cell loses its old row here, so the caller must fill the new one completely and
    // keep no pointers into the old.
    cell->removeAllChildren();
    auto* row = engine::Node::create();
    row->setTag(rowTag);
    cell->addChild(row);
    return {cell, row};
}

void colourGroup(const std::vector<ButtonNormal*>& buttons, const ButtonNormal* chosen) {
    // Buttons are compared by pointer. A null choice, or one outside the group, leaves them all in
    // the normal colour.
    for (ButtonNormal* b : buttons) b->setColor(b == chosen ? kSelectedColor : kNormalColor);
}

void addButtonColumn(engine::Node* parent, engine::ScrollViewDelegate* delegate,
                     const std::vector<std::pair<std::string, int>>& entries, const BaseButton::Listener& onChoice,
                     std::vector<ButtonNormal*>& out) {
    auto* column = engine::Node::create();
    column->setContentSize(engine::Size(s(kColumnWidth), s(kColumnHeight)));
    const engine::Size size = ScDataManager::getInstance()->getButtonSize_138X47();
    // Buttons are placed by their centre from the top down. In reference units the first is at 375
    // - 23.5 = 351.5 and, if it is 47 high, the next is 59 lower at 292.5. Six such buttons take
    // 342 of the 375; a seventh would need 401, and the view does not scroll.
    float y = s(kColumnHeight) - s(kButtonHeight) / 2;
    for (const auto& [caption, tag] : entries) {
        ButtonNormal* b = ButtonNormal::create(DataDef::ButtonShapeTrape, size, kNormalColor, caption, -1);
        // A button that cannot be made leaves no gap, and `out` is then shorter than `entries`.
        // Identify a button by its tag, not by its index.
        if (b == nullptr) continue;
        b->setTag(tag);
        b->setSwallowTouchbutton(true);
        b->setPosition(s(kColumnCentreX), y);
        b->addTouchEndedListener(onChoice);
        column->addChild(b);
        y -= b->getContentSize().height + s(kButtonGap);
        out.push_back(b);
    }
    // The highlighted button is the first in `out`, so `out` should be empty on entry for the new
    // column's first button to be chosen.
    if (!out.empty()) colourGroup(out, out.front());
    auto* view = engine::ScrollView::create(engine::Size(s(kViewWidth), s(kViewHeight)), column);
    if (view == nullptr) return;
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->setTouchEnabled(false);
    view->setDelegate(delegate);
    view->setPosition(s(kViewX), s(kViewY));
    parent->addChild(view);
}

void addSeparator(engine::Node* parent) {
    auto* line = engine::Sprite::createWithSpriteFrameName("separator_background01.png");
    if (line == nullptr) return;
    const engine::Size own = line->getContentSize();
    // The picture is stretched from its own size, and an empty one would divide by zero. A target
    // width of 4 on a picture 8 wide gives a scale of 0.5.
    if (own.width > 0 && own.height > 0) {
        line->setScaleX(s(kSeparatorWidth) / own.width);
        line->setScaleY(s(kSeparatorHeight) / own.height);
    }
    line->setAnchorPoint(engine::Vec2(0, 1));
    // Hung by its top left corner from the parent's upper edge, so the parent needs its final
    // height before this call.
    line->setPosition(s(kSeparatorX), parent->getContentSize().height - s(kSeparatorDrop));
    parent->addChild(line);
}

engine::Label* label(const std::string& caption, float size, const engine::Color3B& color, float width) {
    LabelEx* l = LabelEx::createWithBMFont(ResourceManager::getInstance()->getBMFontFileName(), caption, s(size), color);
    if (l == nullptr) return nullptr;
    if (width > 0) {
        const float scale = l->getScale();
        // The line width applies before the label's scale, so it is divided by it: for 200 on
        // screen at scale 0.5 the limit is 400.
        l->setMaxLineWidth(scale > 0 ? s(width) / scale : s(width));
    }
    return l;
}

}  // namespace tujian
