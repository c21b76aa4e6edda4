// UniqueID_Data: the one record of the process.
#include "App/Bridges/UniqueID_Data.h"

UniqueID_Data* UniqueID_Data::getInstance() {
    static UniqueID_Data* const instance = new UniqueID_Data();
    return instance;
}
