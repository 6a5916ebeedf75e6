#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object;

/// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeBlock {
    Object* object = nullptr;
};

/// Base of scene objects and components: identity and the life block that weak references watch.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// False once the object has been destroyed (Refs to it read as empty from then on).
    bool IsAlive() const { return _life->object != nullptr; }
    /// The block Refs share to notice destruction.
    const std::shared_ptr<LifeBlock>& Life() const { return _life; }
    /// A number unique to this object within the process.
    std::uint64_t InstanceId() const { return _instanceId; }

  protected:
    Object();
    /// Marks the object destroyed; its memory is freed later by the engine.
    void MarkDead() { _life->object = nullptr; }

  private:
    std::shared_ptr<LifeBlock> _life;
    std::uint64_t _instanceId;
};

}  // namespace engine
