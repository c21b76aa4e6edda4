// GetPetUi: the egg-hatching layer; so far an empty named layer of the screen's size.
#pragma once

#include "engine/scene/Layer.h"

/** The falling egg and the claim request come with the breeding work; this layer only carries its name and size. */
class GetPetUi : public engine::Layer {
  public:
    static constexpr const char* kName = "GetPetUi";
    /** A new autoreleased layer the size of the screen, or null; callers add it to the running scene. */
    static GetPetUi* createGetUi();

  protected:
    GetPetUi() = default;
    ~GetPetUi() override = default;
};
