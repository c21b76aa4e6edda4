// OperationUILayer: the town's heads-up display; so far a layer that keeps its window delegate.
#pragma once

#include "engine/scene/Layer.h"

class WinddowDelegate;

/**
 * The display's bars, buttons and tutorial hooks belong to its own work; this body stores the
 * delegate its windows are to report to, so the town layer can take that part. Main thread only.
 */
class OperationUILayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(OperationUILayer)

    static OperationUILayer* createOperationUILayer() { return create(); }

    void setWDelegate(WinddowDelegate* delegate) { _delegate = delegate; }
    WinddowDelegate* getWDelegate() const { return _delegate; }
    /** Whether the display's buttons take touches; stored until the display's buttons exist. */
    void setTouchAllButton(bool on) { _touchAllButton = on; }
    bool getTouchAllButton() const { return _touchAllButton; }

protected:
    OperationUILayer() = default;

private:
    WinddowDelegate* _delegate = nullptr;
    bool _touchAllButton = true;
};
