// TaskBaseCell: the row base of both task tabs.
#pragma once

#include "UI/PetTableView.h"

/** A plain kit row; the daily and challenge rows build on it. Main thread only. */
class TaskBaseCell : public PetTableViewCell {
protected:
    TaskBaseCell() = default;
};
