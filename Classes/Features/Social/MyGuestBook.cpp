// MyGuestBook: making the window.
#include "Features/Social/MyGuestBook.h"

MyGuestBook* MyGuestBook::CreateMyGuest() {
    auto* window = new MyGuestBook();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}
