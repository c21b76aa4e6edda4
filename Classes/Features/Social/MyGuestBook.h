// MyGuestBook: the player's own guest-book window; so far an empty named window.
#pragma once

#include "UI/BaseWindow.h"

/** Entries, tabs and their requests come with the social work; this window only carries its name. */
class MyGuestBook : public BaseWindow {
  public:
    static constexpr const char* kName = "MyGuestBook";
    /** A new autoreleased window, or null. */
    static MyGuestBook* CreateMyGuest();

  protected:
    MyGuestBook() = default;
    ~MyGuestBook() override = default;
};
