// FinishNowDialog: the finish-now confirmation the academy and the love house both ask with.
#pragma once

class CommonDialog;

/**
 * The finish-now confirmation named "finishNow", not yet shown: one green gem button priced
 * `price` (its caption red when `gems` fall short) with the dialog's countdown of `remaining`
 * seconds, or a "free" button when `free`. Null when it cannot be made.
 */
CommonDialog* finishNowDialog(int price, int remaining, int gems, bool free);
