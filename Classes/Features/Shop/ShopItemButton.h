// ShopItemButton: the shop's two-faced goods card: title, reward, recommendation, info flip, price strip and status
// lines.
#pragma once

#include <functional>
#include <string>

#include "UI/BaseColorBG.h"

class ButtonNormal;
class JigsawSprite;
class ZQUserGoods;
namespace engine {
class Label;
class LayerColor;
class ScrollView;
class Sprite;
}  // namespace engine

/**
 * A medium BaseColorBG showing one goods record (not owned; the goods manager keeps it).
 * The front face holds the goods display, the info face the introduction; both sit in a
 * clipping view without touches and slide past each other in a 0.3 s flip, during which the
 * card takes no touches and ignores further flips. Every part is made on the first refresh
 * that needs it and later only changed, shown or hidden, so a recycled list cell keeps its
 * nodes. Missing rows, texts, frames and products give the fallbacks of the refresh, never a
 * failure. The card sends no request: the shop reads its record and state. Main thread only.
 */
class ShopItemButton : public BaseColorBG {
  public:
    /** Told when a flip to the info face starts, with the card, 0 and true. */
    using InfoListener = std::function<void(ShopItemButton* card, int index, bool info)>;

    static constexpr float kFlipSeconds = 0.3f;
    /** The goods class sold through the store for real money. */
    static constexpr int kStoreGoodsClass = 1501;

    /** Null only when the card cannot be set up. */
    static ShopItemButton* createShopItemButton(ZQUserGoods* goods);
    bool initShopItemButton(ZQUserGoods* goods);

    /** Everything from the record; null hides the card and keeps its parts. */
    void updateShopItemButton(ZQUserGoods* goods);
    ZQUserGoods* getGoodsData() const { return _goods; }
    bool getIsShowInfo() const { return _isShowInfo; }
    /** Flips to the info face; the info button's click. */
    void infoTouch();
    /** Flips back to the front face. */
    void reverseAction();
    void addTouchInfoListener(const InfoListener& listener) { _infoListener = listener; }
    /** The recommendation tag; an empty text with no tag yet adds none. */
    void setLeftBottomLabel(const std::string& text, const engine::Color3B& color);

    void setIsActionTrue() { setIsAction(true); }
    void setIsActionFalse() { setIsAction(false); }
    virtual bool getIsAction() const { return _isAction; }
    virtual void setIsAction(bool on) { _isAction = on; }
    virtual int getNumber() const { return _number; }
    virtual void setNumber(int n) { _number = n; }

    /** Builds or updates the price strip; the integer is not used. */
    void setRightPrice(int unused, const std::string& price, const std::string& oldPrice);
    /** The two status lines, the card colour and the red point. */
    void createUpdateInfoCoolingLabel();

    // Parts, for the shop and for tests; null until made.
    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Label* getRecommendLabel() const { return _recommendLabel; }
    engine::Node* getFrontFace() const { return _frontFace; }
    engine::Node* getInfoFace() const { return _infoFace; }
    ButtonNormal* getInfoButton() const { return _infoButton; }
    engine::ScrollView* getClipView() const { return _view; }
    engine::Sprite* getRedPoint() const { return _redPoint; }
    engine::Label* getIntroLabel() const { return _introLabel; }
    engine::Sprite* getRewardIcon() const { return _rewardIcon; }
    engine::Label* getAmountLabel() const { return _amountLabel; }
    engine::Label* getGemOldPriceLabel() const { return _gemOldPriceLabel; }
    engine::Label* getGemPriceLabel() const { return _gemPriceLabel; }
    engine::Label* getStoreOldPriceLabel() const { return _storeOldPriceLabel; }
    engine::Label* getStorePriceLabel() const { return _storePriceLabel; }
    engine::Label* getStatusLine1() const { return _statusLine1; }
    engine::Label* getStatusLine2() const { return _statusLine2; }
    engine::Sprite* getGemIcon() const { return _gemIcon; }
    JigsawSprite* getPriceStrip() const { return _strip; }
    engine::LayerColor* getStrikeLine() const { return _strikeLine; }
    float getMargin() const { return _margin; }
    float getTextWidth() const { return _textWidth; }

    ~ShopItemButton() override = default;

  protected:
    ShopItemButton() = default;

  private:
    void showFaces(bool info);
    void createUpdateTitle();
    void createUpdateIcon();
    void createUpdeteIntro();
    void createUpdateInfoButton();
    void updatePrice();
    /** The introduction with its placeholders filled. */
    std::string introText() const;
    bool isStoreGoods() const;
    void makeStripParts(float width);

    engine::Label* _titleLabel = nullptr;
    engine::Label* _recommendLabel = nullptr;
    ZQUserGoods* _goods = nullptr;
    engine::Node* _frontFace = nullptr;
    engine::Node* _infoFace = nullptr;
    ButtonNormal* _infoButton = nullptr;
    engine::ScrollView* _view = nullptr;
    bool _isShowInfo = false;
    bool _isAction = false;
    float _margin = 0.f;
    float _iconSize = 0.f;
    float _textWidth = 0.f;
    engine::Sprite* _redPoint = nullptr;
    engine::Label* _introLabel = nullptr;
    engine::Sprite* _rewardIcon = nullptr;
    engine::Label* _amountLabel = nullptr;
    engine::Label* _gemOldPriceLabel = nullptr;
    engine::Label* _gemPriceLabel = nullptr;
    engine::Label* _storeOldPriceLabel = nullptr;
    engine::Label* _storePriceLabel = nullptr;
    engine::Label* _statusLine1 = nullptr;
    engine::Label* _statusLine2 = nullptr;
    engine::Sprite* _gemIcon = nullptr;
    JigsawSprite* _strip = nullptr;
    engine::LayerColor* _strikeLine = nullptr;
    InfoListener _infoListener;
    int _number = 0;
};
