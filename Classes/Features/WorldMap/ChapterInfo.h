// ChapterInfo: the panel beside the quest list naming the pets and items a quest may yield.
#pragma once

#include "UI/BaseWindow.h"
#include "UI/ScrollViewPet.h"

class PromptBox;
class ZQUserQuest;

/**
 * Two sections in a vertical scroll view: the quest's "foundpets" as pet cards (three a row,
 * the sought pet tinted; releasing one opens its encyclopaedia page) and its "founditems" as
 * item buttons whose description shows while touched. The panel retains its quest. Main thread only.
 */
class ChapterInfo : public BaseWindow, public ScrollViewPetDelegate {
public:
    static constexpr const char* kName = "ChapterInfo";
    static constexpr int kPerRow = 3;

    /** A new autoreleased panel, or null. */
    static ChapterInfo* create(ZQUserQuest* quest);
    /** Both sections rebuilt for another quest, scrolled to the top. */
    void updateCotent(ZQUserQuest* quest);

    void scrollViewDidScroll(ScrollViewPet* view) override;

    ScrollViewPet* getScrollView() const { return _scrollView; }
    engine::Node* getContentNode() const { return _contentNode; }
    PromptBox* getPromptBox() const { return _promptBox; }
    ZQUserQuest* getQuest() const { return _quest; }

protected:
    ChapterInfo() = default;
    ~ChapterInfo() override;

private:
    bool initInfo(ZQUserQuest* quest);
    void build();
    void removePromptBox();
    void showItem(engine::Node* button);
    void openPet(engine::Node* card);

    engine::Node* _contentNode = nullptr;
    ScrollViewPet* _scrollView = nullptr;
    PromptBox* _promptBox = nullptr;
    ZQUserQuest* _quest = nullptr;
};
