// PetPageView: the pet species pager window: three recycled species pages over a list that wraps at both ends.
#pragma once

#include <vector>

#include "Features/Profile/PageUpdataView.h"
#include "UI/BaseWindow.h"

class ButtonNormal;
class PetInfoWindowObject;
class ZQPetBreedInfo;

/**
 * Opens over a copy of a species list at a 1-based position, clamped into the list. The pages
 * show (previous, current, next) cyclically; the side pages stay hidden until the first touch,
 * arrow or jump. The records are retained for the window's life. Main thread only.
 */
class PetPageView : public BaseWindow, public PageUpdataViewDelegate, public WinddowDelegate {
public:
    static constexpr const char* kName = "PetPageView";
    static constexpr float kSwipeThreshold = 80.f;

    /** Null for an empty list or a failed layout. */
    static PetPageView* createPage(const std::vector<ZQPetBreedInfo*>& forms, int position);

    void upDataViewCell(PageUpdataView* pager, engine::Node* page, bool forward) override;
    virtual int getPetCpid() const { return petCpid; }
    virtual void setPetCpid(int cpid) { petCpid = cpid; }

    /** Shows or hides the map-search button of every page, for the window's life. */
    void setPetInfoWindowObjectVisible(bool visible);
    bool getPetInfoWindowObjectVisible() const { return searchVisible; }
    /** Leafs through the whole catalogue from now on. */
    void setPetLove();
    /** Slides to the species numbered `petno` and refills all pages; nothing when it is not listed. */
    void jumpToPetno(int petno, bool forward);

    const std::vector<ZQPetBreedInfo*>& getForms() const { return forms; }
    /** The 0-based index of the species on show. */
    int getCurrentIndex() const { return currentIndex; }
    PageUpdataView* getPager() const { return pager; }
    /** In creation order: left, middle, right. */
    const std::vector<PetInfoWindowObject*>& getPages() const { return pages; }
    PetInfoWindowObject* getCurrentPage() const { return currentPage; }
    ButtonNormal* getLeftArrow() const { return leftArrow; }
    ButtonNormal* getRightArrow() const { return rightArrow; }

protected:
    PetPageView() = default;
    ~PetPageView() override;
    bool initWithPage(const std::vector<ZQPetBreedInfo*>& list, int position);

private:
    void setForms(const std::vector<ZQPetBreedInfo*>& list);
    ZQPetBreedInfo* at(int index) const;
    ButtonNormal* createButton(bool right);

    std::vector<ZQPetBreedInfo*> forms;
    int currentIndex = 0;
    int petCpid = 0;
    bool searchVisible = true;
    PageUpdataView* pager = nullptr;
    PetInfoWindowObject* currentPage = nullptr;
    std::vector<PetInfoWindowObject*> pages;
    ButtonNormal* leftArrow = nullptr;
    ButtonNormal* rightArrow = nullptr;
};
