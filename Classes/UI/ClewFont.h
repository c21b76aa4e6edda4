// ClewFont: the toast notices: stacked dark bars with coloured text that fade out after some seconds.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {
class Label;
class Node;
}

/** A built-in icon of a notice. */
enum ClewFontType {
    ClewFontNoIcon = 0,
    ClewFontHouse = 1,  // "icon_house_solid.png"
    ClewFontPet = 2,    // "icon_pet_solid.png"
};

/** One notice as asked for. */
struct InfoStruct {
    std::string text;
    engine::Color3B color;
    float seconds = 3.f;
    int fontSize = 17;
    /** A frame name with ".png", a scene file with an optional ",animation", or empty. */
    std::string icon;
    /** 1: the system font instead of the bitmap font. */
    int systemFont = 0;
};

/**
 * The process-wide toast layer, made on first use and never destroyed. A notice goes on the
 * running scene (nothing without one) above everything, its left edge centred, its bottom at
 * half the screen height; older notices are pushed up, each 12 scaled above the one below.
 * It stays `seconds`, fades out in 1 s and is removed. Consecutive one-line notices alternate
 * between two bar styles. Missing bar or icon art leaves that part out; the text is shown.
 * Main thread only.
 */
class ClewFont {
public:
    /** Told the text of each notice as it goes on the scene. */
    using ShownObserver = std::function<void(const std::string& text)>;

    static ClewFont* getInstance();
    /** One observer for the whole process (empty: none), for a tool that follows the game. */
    static void setShownObserver(ShownObserver observer);

    /** A width of 0 means 700 scaled. */
    void addClewFont(const std::string& text, const engine::Color3B& color, float seconds = 3.f, int fontSize = 17,
                     ClewFontType kind = ClewFontNoIcon, float width = 0.f, const std::string& icon = "",
                     int systemFont = 0);
    /** 3 s, size 17, default width, bitmap font, with an icon. */
    void addClewFontIcon(const std::string& icon, const std::string& text, const engine::Color3B& color);
    /** The icon node of a notice: a 32 x 32 scaled picture, or a scene file at 0.4 scale with its
     *  "_small" animation when it has one; null when it cannot be made. */
    static engine::Node* createSceneFileNode(const std::string& icon);
    /** Removes a finished notice from the scene and the list; the others stay where they are. */
    void callRemoveLabel(engine::Node* notice);
    /** Stacks the notices upwards from half the screen height, newest lowest. */
    void moveMsgLabelsPoistion();
    /** Turns cascading opacity on for every descendant. */
    static void setCascadeOpacityNode(engine::Node* node);

    const engine::Vector<engine::Node*>& getShownNotices() const { return shownNotices; }
    bool getUseSecondStyle() const { return useSecondStyle; }
    /** Removes every shown notice and resets the style flag (a restart, tests). */
    void reset();

    /** Name of the bar and the text inside a notice node. */
    static constexpr const char* kBarName = "bar";
    static constexpr const char* kTextName = "text";
    static constexpr const char* kIconName = "icon";

private:
    ClewFont() = default;
    void doMessage(const InfoStruct& info);
    engine::Node* createLabelBg(const InfoStruct& info);

    ClewFontType iconKind = ClewFontNoIcon;
    float maxWidth = 0.f;
    float iconGap = 0.f;
    float iconSize = 0.f;
    float paddingX = 0.f;
    float paddingY = 0.f;
    bool useSecondStyle = false;
    engine::Vector<engine::Node*> shownNotices;
};
