// PlayerTalkSprite: the speaking character shown beside the tutorial's two choice panels.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

/**
 * A layer holding one character read from a scene file. Positioning the layer places the
 * character instead. A file that cannot be read leaves the layer without a character and of
 * size zero. Main thread only.
 */
class PlayerTalkSprite : public engine::Layer {
public:
    /** The character of `file`; `number` is kept, not read. Null only when no layer can be made. */
    static PlayerTalkSprite* createPlayerTalkSprite(const std::string& file, int number);

    /** Replaces the character by the one of `file`, playing its "normal" timeline. */
    void changePlayerName(const std::string& file);
    /** Both choice panels call it when set up; there is nothing to animate. */
    void showAction(bool) {}

    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override { setPosition(engine::Vec2(x, y)); }

    engine::Node* getCharacter() const { return _character; }
    int getNumber() const { return _number; }

protected:
    PlayerTalkSprite() = default;
    ~PlayerTalkSprite() override = default;

private:
    engine::Node* _character = nullptr;
    int _number = 0;
};
