// EditBox: a text-entry node whose editing is driven by taps and, in tests, by typed text.
#pragma once

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class EditBox;
class EventListenerTouchOneByOne;

/** Told about editing; every operation has an empty default. The box does not own it. */
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

/**
 * Anchor (0.5, 0.5), content size as given. A tap inside the bounding box starts editing,
 * through a swallowing one-by-one listener that claims only while the box and its ancestors
 * are visible and the box is enabled. When editing begins the box takes the keyboard height
 * of Device, then tells the delegate. Main thread only.
 */
class EditBox : public Node {
public:
    enum class InputMode { ANY = 0, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD = 0, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT = 0, DONE, SEND, SEARCH, GO };

    /** The background (may be null) is added as a child stretched to the box. */
    static EditBox* create(const Size& size, Scale9Sprite* background);

    void setFont(const std::string& name, float size) { _fontName = name, _fontSize = size; }
    void setFontName(const std::string& name) { _fontName = name; }
    void setFontSize(float size) { _fontSize = size; }
    void setFontColor(const Color3B& color) { _fontColor = color; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }
    const Color3B& getFontColor() const { return _fontColor; }
    void setPlaceHolder(const std::string& text) { _placeHolder = text; }
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setPlaceholderFontColor(const Color3B& color) { _placeholderColor = color; }
    const Color3B& getPlaceholderFontColor() const { return _placeholderColor; }

    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag) { _inputFlag = flag; }
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    /** In code points; 0 or less means no limit. Only typing obeys it. */
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    /** Not cut to the maximum length. */
    void setText(const std::string& text) { _text = text; }
    const std::string& getText() const { return _text; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isEditing() const { return _editing; }
    /** The listener that turns taps into editing (owned by the event dispatcher). */
    EventListenerTouchOneByOne* getTouchListener() const { return _listener; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    /** Spelled as the game calls them. */
    float getKeyboardHight() const { return _keyboardHeight; }
    void setKeyboardHight(float height) { _keyboardHeight = height; }

    /** The same as a tap: ignored while disabled. */
    void beginEditing();
    /** Replaces the text, cut to the maximum length in code points (invalid bytes count one
     *  each), and tells textChanged. Ignored while disabled. */
    void typeText(const std::string& utf8);
    /** Tells editingDidEnd, then editBoxReturn. Ignored while disabled. */
    void endEditing();
    /** The box whose editing began last and has not ended (nor the box gone); null when none. */
    static EditBox* editingBox() { return s_editing; }

    ~EditBox() override;

protected:
    EditBox();
    bool initWithSize(const Size& size, Scale9Sprite* background);

private:
    bool canClaim() const;
    void attachTouchListener();

    Scale9Sprite* _background = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;
    EditBoxDelegate* _delegate = nullptr;
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    float _fontSize = 20.f;
    Color3B _fontColor = Color3B::WHITE;
    Color3B _placeholderColor = Color3B::GRAY;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    int _maxLength = 0;
    bool _enabled = true;
    bool _editing = false;
    float _keyboardHeight = 0.f;
    inline static EditBox* s_editing = nullptr;
};

}  // namespace engine
