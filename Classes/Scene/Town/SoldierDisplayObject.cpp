// SoldierDisplayObject: the walking pet's record link and its assignment state.
#include "Scene/Town/SoldierDisplayObject.h"

#include "Model/ZQPetBreedInfo.h"

SoldierDisplayObject* SoldierDisplayObject::create(ZQMyPetBreedInfo* data) {
    auto* walker = new SoldierDisplayObject();
    if (!walker->initWithData(data)) {
        return static_cast<SoldierDisplayObject*>(engine::detail::discardFailedObject(walker));
    }
    walker->autorelease();
    return walker;
}

SoldierDisplayObject::~SoldierDisplayObject() {
    if (_soldierData) _soldierData->release();
}

bool SoldierDisplayObject::initWithData(ZQMyPetBreedInfo* data) {
    if (!Node::init()) return false;
    _soldierData = data;
    if (_soldierData) _soldierData->retain();
    return true;
}
