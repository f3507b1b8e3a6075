#pragma once
// Camera follow: the camera keeps the world offset to its target that it had when the scene
// started. Only its position follows; its orientation is never changed.
#include "platform/behaviour.h"

namespace survexa {

class CameraCOntrollerTS : public Behaviour {
public:
    Transform* target = nullptr;
    Vec3 Gap{0.0f};  // world position of the target minus that of this object, taken at scene start

protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace survexa
