// Seams: the table's one instance.
#include "Model/Seams.h"

Seams& seams() {
    static Seams table;
    return table;
}
