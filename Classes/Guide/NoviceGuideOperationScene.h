// NoviceGuideOperationScene: the town layer while the account is in the tutorial; so far the ordinary town layer.
#pragma once

#include "Scene/Town/OperationLayer.h"

/** The tutorial's cues and step reports belong to the tutorial's own work; until then it overrides nothing. */
class NoviceGuideOperationScene : public OperationLayer {
public:
    ENGINE_CREATE_FUNC(NoviceGuideOperationScene)

protected:
    NoviceGuideOperationScene() = default;
};
