#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Base of everything a Ref can point at: carries the shared life token Refs test.
class Object {
public:
    struct Life {
        bool alive = true;
    };

    Object() : life_(std::make_shared<Life>()), instanceId_(++nextId_) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& life() const { return life_; }
    /// False once the object has been destroyed (or is being torn down).
    bool alive() const { return life_->alive; }
    /// Unique per process run; handy as a stable key.
    std::uint64_t GetInstanceID() const { return instanceId_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
    std::uint64_t instanceId_;
    static inline std::uint64_t nextId_ = 0;
};

}  // namespace engine
