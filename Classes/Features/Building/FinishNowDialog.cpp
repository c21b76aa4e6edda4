// FinishNowDialog: the one gem (or free) button and the dialog around it.
#include "Features/Building/FinishNowDialog.h"

#include <string>

#include "Foundation/Shorthands.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"

namespace {

// Fills one button description for the free or the paid case and passes it to
// CommonDialog::Create; the caller still has to show the dialog.
constexpr engine::Color3B kGreen{126, 210, 34};
constexpr engine::Color3B kShort{255, 0, 0};

}  // namespace

CommonDialog* finishNowDialog(int price, int remaining, int gems, bool free) {
    ButtonType pay;
    // The free case leaves kind, icon and caption colour at ButtonType's own defaults.
    if (free) {
        pay.caption = text("TXT_BASE_FREE");
    } else {
        pay.kind = 1;
        pay.iconName = "icon_gems.png";
        pay.caption = std::to_string(price);
        // Exactly enough gems still count: at a price of 10, 10 gems keep the caption white and 9
        // turn it red.
        pay.captionColor = gems < price ? kShort : engine::Color3B::WHITE;
    }
    pay.buttonColor = kGreen;
    pay.countdown = remaining;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_FINISH_NOW"),
                                                text("TXT_ARE_YOU_SURE_FINISH_NOW"), 1, &pay, nullptr);
    if (dialog != nullptr) dialog->setName("finishNow");
    return dialog;
}
