// PetPageView: the pet species pager window, so far its frame, the species list and the position it opens at.
#pragma once

#include <vector>

#include "UI/BaseWindow.h"

class ZQPetBreedInfo;

/**
 * Opens over a copy of a species list at a 1-based position. The pages, their sliding and the
 * arrows come with the encyclopaedia; the map-search setting is kept for them. The records are
 * read, never freed. Main thread only.
 */
class PetPageView : public BaseWindow {
public:
    static constexpr const char* kName = "PetPageView";

    /** Null for an empty list, a position outside 1..size, or a failed layout. */
    static PetPageView* createPage(const std::vector<ZQPetBreedInfo*>& forms, int position);

    /** Shows or hides the map-search button of every page. */
    void setPetInfoWindowObjectVisible(bool visible) { searchVisible = visible; }
    bool getPetInfoWindowObjectVisible() const { return searchVisible; }
    int getPetCpid() const { return petCpid; }
    void setPetCpid(int cpid) { petCpid = cpid; }

    const std::vector<ZQPetBreedInfo*>& getForms() const { return forms; }
    /** The 0-based index of the species on show. */
    int getCurrentIndex() const { return currentIndex; }

protected:
    PetPageView() = default;
    ~PetPageView() override = default;

private:
    std::vector<ZQPetBreedInfo*> forms;
    int currentIndex = 0;
    int petCpid = 0;
    bool searchVisible = true;
};
