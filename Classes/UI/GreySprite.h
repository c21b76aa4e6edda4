// GreySprite: a sprite drawn grey, as a silhouette, or fading from grey to full colour.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

/**
 * Grey and grey-to-colour use the programs the keeper loads at start under "myShader" and
 * "graytocolor"; when a program is missing from the cache the sprite keeps the program it has
 * (one log line). The grey state is (re)applied when the sprite enters the scene and when the
 * app comes back to the foreground ("event_come_to_foreground"), since the context may have
 * been lost. While grey, every frame sets "u_alpha" to the shown opacity / 255. Main thread only.
 */
class GreySprite : public engine::Sprite {
public:
    /** Each creator returns an autoreleased sprite, or null when its source cannot be had
     *  (null texture or frame, a file that does not load, a frame name the cache lacks, the
     *  last with one log line). `gray` only sets the flag: the program comes on entering. */
    static GreySprite* createWithTexture(engine::Texture2D* texture, bool gray);
    static GreySprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                         bool gray);
    static GreySprite* create(const std::string& file, bool gray);
    static GreySprite* create(const std::string& file, const engine::Rect& rect, bool gray);
    static GreySprite* createWithSpriteFrame(engine::SpriteFrame* frame, bool gray);
    static GreySprite* createWithSpriteFrameName(const std::string& name, bool gray);

    /** "myShader" when on, else the standard textured program. */
    void setGray(bool gray);
    bool isGray() const { return _gray; }
    /** On: blend (zero, one minus source alpha) at opacity 128; off: (source alpha, one minus
     *  source alpha) at opacity 255. */
    void setBlack(bool black);
    bool isBlack() const { return _black; }
    /** On: clears grey, switches to "graytocolor" and steps "uTime" down from its value by 0.1
     *  every sixth frame; below 0 the standard program comes back and the step ends. */
    void setAnimation(bool animate);
    bool isAnimation() const { return _isAnimating; }
    float getAnimTime() const { return _animTime; }

    void listenBackToForeground(engine::Ref* sender);
    /** One frame of the grey-to-colour change. */
    void upuadaColor(float dt);

    void onEnter() override;
    void update(float dt) override;
    ~GreySprite() override;

protected:
    GreySprite() = default;

private:
    static GreySprite* finish(GreySprite* sprite, bool ok, bool gray);
    void useProgram(const char* name);

    bool _gray = false;
    bool _black = false;
    float _animTime = 1.0f;
    int _animTicks = 0;
    bool _isAnimating = false;
};
