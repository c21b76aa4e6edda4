// ProgressSprite: the framed three-slice bar with a main fill and, after it, a second fill previewing an addition.
#pragma once

#include "UI/JigsawSprite.h"

namespace engine {
class LayerColor;
}

/** The end the fills grow from. */
enum ProgressOriginType : int {
    ProgressOriginLeft = 0,
    ProgressOriginRight = 1,
};

/**
 * The bar is the "item_background01" three-slice frame, tinted; its material strip is the
 * track, and both fills are colour layers inside it, under a second material overlay. The
 * main fill is capped at 1 but has no lower bound; the second fill is clamped to [0, 1] and
 * is placed only by setAddProgress, so after a later setProgress it keeps its old place.
 * Creators return an autoreleased bar, or null when a frame of the bar is missing. Main
 * thread only.
 */
class ProgressSprite : public JigsawSprite {
public:
    static ProgressSprite* createProgressSprite(const engine::Rect& rect, ProgressOriginType origin,
                                                const engine::Color3B& color, bool flag);
    static ProgressSprite* createProgressSprite(const engine::Size& size, ProgressOriginType origin,
                                                const engine::Color3B& color, bool flag);

    /** Values above 1 count as 1. */
    void setProgress(float progress);
    float getProgress() const { return _progress; }
    /** Clamped to [0, 1] and placed right after the main fill. */
    void setAddProgress(float progress);
    float getAddProgress() const { return _addProgress; }
    /** 1 turns both fills to grow leftwards from the right end; other values leave them. */
    void setOriginType(float origin);
    float getOriginType() const { return _originType; }
    void setPrgressColor(const engine::Color3B& color);
    void setAddPrgressColor(const engine::Color3B& color);

    engine::LayerColor* getProgressLayer() const { return _progressLayer; }
    engine::LayerColor* getAddProgressLayer() const { return _addProgressLayer; }
    float getTrackWidth() const { return _trackWidth; }

    ~ProgressSprite() override = default;

protected:
    ProgressSprite() = default;
    bool initWithRect(const engine::Rect& rect, ProgressOriginType origin, const engine::Color3B& color, bool flag);

private:
    float _originType = 0.f;
    float _progress = 0.f;
    float _addProgress = 0.f;
    float _trackWidth = 0.f;
    engine::LayerColor* _progressLayer = nullptr;
    engine::LayerColor* _addProgressLayer = nullptr;
};
