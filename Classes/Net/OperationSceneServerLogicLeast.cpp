// OperationSceneServerLogic: least request bodies that other screens need before their families are built.
#include "Net/OperationSceneServerLogic.h"

void OperationSceneServerLogic::requestRemoveNewAir(int kind, int id) {
    Request(326713).add(kind).add(id).sendAtOnce();
}
