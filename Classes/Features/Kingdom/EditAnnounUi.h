// EditAnnounUi: the small window in which the king writes the kingdom's announcement.
#pragma once

#include "Features/Kingdom/KeyboardShield.h"
#include "UI/BaseWindow.h"

#include "engine/text/EditBox.h"

#include <string>

class ZQGuildInfo;

/**
 * Tag 1030. A save sends the announcement at once and assumes success; the window's text is then
 * the Base64 form that the opener decodes. Main thread only.
 */
class EditAnnounUi : public BaseWindow, public engine::EditBoxDelegate {
public:
    static constexpr int kTag = 1030;
    static constexpr const char* kBoxName = "eidtNeed";
    static constexpr int kMinBytes = 3;
    static constexpr int kMaxBytes = 240;
    static constexpr float kLift = 150;

    /** A new autoreleased editor holding `text`, or null. */
    static EditAnnounUi* createEditUi(const std::string& text);

    void saveBtnCallBack();

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* /*box*/) override {}

    bool getSaved() const { return _saved; }
    const std::string& getText() const { return _text; }
    engine::EditBox* getEditBox() const { return _box; }

protected:
    EditAnnounUi() = default;
    ~EditAnnounUi() override;

private:
    bool initEditUi(const std::string& text);
    void initThisUi(const std::string& text);

    bool _saved = false;
    ZQGuildInfo* _record = nullptr;  // retained while held
    std::string _text;
    engine::EditBox* _box = nullptr;
    KeyboardShield _shield;
};
