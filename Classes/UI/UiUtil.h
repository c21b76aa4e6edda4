// UiUtil: the stateless screen helpers: the label, badge and amount builders over the text, panel and game helpers.
#pragma once

#include <string>
#include <vector>

#include "Foundation/UiUtilText.h"
#include "UI/UiUtilGame.h"
#include "UI/UiUtilPanels.h"
#include "engine/base/Types.h"
#include "engine/text/Label.h"

namespace engine {
class Node;
}

/**
 * Static helpers only; no instance holds state. Texts come back as new byte strings, lists
 * as new vectors. Missing texts and globals never fail: they fall back as ResourceManager
 * and the keeper do. Node builders return new autoreleased nodes that the caller adds to
 * its tree; a sprite frame missing from the loaded sheets leaves that part of the node out.
 * Main thread only (the text lookups read the keeper, the builders make nodes).
 */
class UiUtil : public UiUtilText, public UiUtilPanels, public UiUtilGame {  // the texts, panels, shapes, effects and game lookups are UiUtil's too
public:
    // --- labels ----------------------------------------------------------------------
    /**
     * A bitmap-font label in `fontFile`, coloured, scaled to size / 34 x screen scale, with
     * dimensions (maxLineWidth, its height setting). A missing font file measures with the
     * engine's fallback font.
     */
    static engine::Label* createWithBMFont(const std::string& text, const std::string& fontFile, float size,
                                           const engine::Color3B& color,
                                           engine::TextHAlignment align = engine::TextHAlignment::LEFT,
                                           int maxLineWidth = 0, const engine::Vec2& imageOffset = engine::Vec2::ZERO);
    /** The same in the current language's shadowed font. */
    static engine::Label* createWithBMFont(const std::string& text, float size, const engine::Color3B& color,
                                           engine::TextHAlignment align = engine::TextHAlignment::LEFT,
                                           int maxLineWidth = 0, const engine::Vec2& imageOffset = engine::Vec2::ZERO);
    /** A system-font label in "Arial-BoldMT" at `size` as given (not screen-scaled), coloured. */
    static engine::Label* createTTF(const std::string& text, float size, const engine::Color3B& color,
                                    const engine::Size& dimensions = engine::Size::ZERO,
                                    engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                    engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);
    /** createTTF with a black outline and drop shadow of 1.2 scaled. */
    static engine::Label* createWithTTF(const std::string& text, float size, const engine::Color3B& color,
                                        const engine::Size& dimensions = engine::Size::ZERO,
                                        engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);
    /**
     * A text longer than 10 bytes holding "<$username>" gets the player's name there and is
     * shown in the system font (centred, top); any other text in the normal bitmap font,
     * centred and wrapped at the dimensions' width.
     */
    static engine::Label* createTTforBMFont(const std::string& text, int size, const engine::Color3B& color,
                                            const engine::Size& dimensions);
    /**
     * A label on a rounded panel "9sprites_rounded_rect_background.png" 24 scaled wider than
     * the shown label and 25 scaled high; the label is shown at the screen scale whatever `size`.
     */
    static engine::Node* createBMFontLabelBg(const std::string& text, const std::string& fontFile, float size,
                                             const engine::Color3B& textColor, const engine::Color3B& bgColor,
                                             bool useBMFont);
    /** The speech bubble of pets and visitors, centred on its node's origin; its label is named "Text". */
    static engine::Node* createPetSayNode(const std::string& text, bool useSystemFont);
    /** The tip bar over town buildings; its label has tag 123. */
    static engine::Node* createGridlines(const std::string& text);

    // --- badges ----------------------------------------------------------------------
    /** The badge frame of a quality 1 to 12 (pairs share one up to 10); empty for any other. */
    static std::string getQualityIcon(int quality);

    /** Level and gauge fill of experience x over ascending thresholds (strictly smaller ones count). */
    struct LevelFill {
        int level = 1;
        float fill = 0.f;  // in [0, 1]; a span of 0 or less gives 1 when x reaches the next threshold, else 0
    };
    static LevelFill levelFill(const std::vector<int>& thresholds, int x);

    /** VIP badge (tag 145 "vipNodeMy", picture "vipNode"); null when the frame is missing. A level
     *  above getVipMax or negative shows level 0. */
    static engine::Node* createVipNode(int vip);
    /** False without a holder or a badge; true, with nothing changed, on a badge lacking its picture. */
    static bool UpdateVipNode(engine::Node* holder, int vip);
    static engine::Node* createLevel(int exp, bool withFill, const engine::Color3B& base, const engine::Color3B& fill);
    static engine::Node* createGuildLevel(int exp);
    /** "levelNode" with the gauge "UpdateLevel" and, with the number, the label "LevelLB". */
    static engine::Node* createLevelNode(int exp, bool withNumber, const engine::Color3B& base,
                                         const engine::Color3B& fill);
    static bool UpdateLevelNode(engine::Node* badge, int exp);
    static engine::Node* createGuildLevelNode(int exp);
    static bool UpdateGuildLevelNode(engine::Node* badge, int exp);
    static engine::Node* createRank(int rank, int previous);
    static engine::Node* createQuality(int quality);
    static void updataQualityNode(engine::Node* badge, int quality);
    static engine::Node* createGoodHelpRank(int n);
    /** False without a holder; true, with nothing changed, without "rankNode" or "rankLB". */
    static bool UpdateGoodHelpRank(engine::Node* holder, int n);
    static engine::Node* createHeadIconNode(int uid, int sex, bool withPanel);
    /** The photo address is not used: the avatar is looked up by id. */
    static bool UpdateHeadIconNode(engine::Node* icon, int uid, int sex, const std::string& photo);
    /** The string elements among the first two of a JSON array text; a text that does not parse logs
     *  "json 出错" and gives none. */
    static std::vector<std::string> parseGuildPhoto(const std::string& text);
    static engine::Node* GuildPhoto(const std::string& text);
    static void updataGuildPhoto(engine::Node* emblem, const std::string& text);

    // --- amount and icon nodes --------------------------------------------------------------
    /** Empty node for an empty icon name; the amount label has tag 10. */
    static engine::Node* createGemsLable(const std::string& icon, int amount, bool withPlus);
    static engine::Node* createImageNum(const std::string& picture, int count);
    /** The number label has tag 123. */
    static engine::Node* createLabelAndImage(int number, const std::string& picture, int iconSize);
    /** A picture or a scene file ("file" or "file,sequence"); the count label (tag 101) only above 0.
     *  Null when the picture or scene cannot be had. */
    static engine::Node* createIconNode(const std::string& icon, int count);

    // --- shortcut dialogs -------------------------------------------------------------------
    static void gotoGuideChickenDialog();
    static void gotoBuyChickenDialog();
    static void gotoAcademyWindowByIid(int iid);
};
