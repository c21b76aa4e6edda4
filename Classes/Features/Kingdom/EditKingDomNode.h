// EditKingDomNode: the settings page of the kingdom window: badge, description, join type and least level, saved with one request.
#pragma once

#include "Features/Kingdom/KeyboardShield.h"

#include "engine/scene/Node.h"
#include "engine/text/EditBox.h"

#include <string>
#include <vector>

class ZQGuildInfo;

/**
 * Shown and hidden by the kingdom window (tag 612) in place of its information tab. The record
 * keeps the name and description Base64 as the server sends them: the page shows them decoded
 * and sends the edited description encoded once, the name as held. Join type, level and badge
 * keep their last values between showings; the description is read anew. The page checks no
 * rights: the information tab decides who opens it. Main thread only.
 */
class EditKingDomNode : public engine::Node, public engine::EditBoxDelegate {
public:
    static constexpr float kLift = 250;

    /** A new autoreleased page of `size`, or null. */
    static EditKingDomNode* createEditNode(const engine::Size& size);

    /** Called each time the kingdom window shows the page again: the description from the record. */
    void onceShow();

    // Button handlers, run when a touch ends on their button.
    void backBtnCallBack();
    void morBtnCallback();
    void joinTypeBtnCallBack(engine::Ref* sender);
    void levelBtnCallBack(engine::Ref* sender);
    void saveBtnCallBack();
    /** "savePhoto": the picked badge's icon text. */
    void savePhoto(engine::Ref* icon);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* /*box*/) override {}

    engine::EditBox* getIntroBox() const { return _box; }
    engine::Node* getBadge() const { return _badge; }
    int getSymbol() const { return _symbol; }
    int getJoinType() const { return _joinType; }
    /** The level the page would save. */
    int getRequired() const;

protected:
    EditKingDomNode() = default;
    ~EditKingDomNode() override;

private:
    bool initKingDomNode(const engine::Size& size);
    void initMainShow();
    void initBackBtn();
    std::string recordIntro() const;

    std::vector<int> _levels;
    int _levelIndex = 0;
    int _joinType = 0;
    int _symbol = 0;
    std::string _intro;
    engine::Node* _badge = nullptr;
    engine::EditBox* _box = nullptr;
    KeyboardShield _shield;
};
