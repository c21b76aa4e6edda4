// IOSiAP_Bridge: the store bridge between the pay manager and the store core; only its store core exists yet.
#pragma once

#include "App/IOSiAP.h"

#include "engine/base/Ref.h"

/** Owned by IOSPayManager for the whole process. Product requests and receipt checks are not built yet. */
class IOSiAP_Bridge : public engine::Ref {
public:
    IOSiAP_Bridge() = default;
    IOSiAP_Bridge(const IOSiAP_Bridge&) = delete;
    IOSiAP_Bridge& operator=(const IOSiAP_Bridge&) = delete;

    /** The store core, owned. */
    IOSiAP* getIOSiAP() { return &_store; }

private:
    IOSiAP _store;
};
