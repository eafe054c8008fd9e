#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// An ordered multicast list. Listeners are added and removed by (object, method) identity;
/// raising calls a snapshot of the list, so a listener removed meanwhile still runs that once.
/// A listener that is an engine object is held by its life token: once the object is
/// destroyed it is never called again and is dropped, so forgetting to unsubscribe is safe.
template <class... Args>
class Event {
public:
    /// Adds obj->method as a listener (again, if it is already there).
    template <class C>
    void AddListener(C* obj, void (C::*method)(Args...)) {
        Add(obj, Key(method), [obj, method](Args... a) { (obj->*method)(a...); });
    }
    /// Removes the first listener with this identity; does nothing when there is none.
    template <class C>
    void RemoveListener(C* obj, void (C::*method)(Args...)) {
        auto key = Key(method);
        auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const auto& l) { return l->object == obj && l->method == key; });
        if (it != list_.end()) list_.erase(it);
    }
    /// Adds a free function; `owner` identifies it for RemoveListener(owner). When the owner is
    /// an engine object, the function is dropped with it.
    template <class C>
    void AddListener(C* owner, std::function<void(Args...)> fn) {
        Add(owner, {}, std::move(fn));
    }
    void AddListener(const void* owner, std::function<void(Args...)> fn) { Add(owner, {}, std::move(fn)); }
    /// Removes every listener of `owner`.
    void RemoveListener(const void* owner) {
        std::erase_if(list_, [&](const auto& l) { return l->object == owner; });
    }
    void RemoveAllListeners() { list_.clear(); }
    /// Listeners whose object is still alive.
    std::size_t GetListenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(list_.begin(), list_.end(), [](const auto& l) { return l->Alive(); }));
    }

    /// Calls every live listener in subscription order.
    void Invoke(Args... args) const {
        if (list_.empty()) return;
        // Pruned before raising, never after: a listener may destroy whoever owns this event.
        std::erase_if(list_, [](const auto& l) { return !l->Alive(); });
        auto snapshot = list_;
        // Tested per call: an earlier listener may have destroyed a later one.
        for (auto& l : snapshot)
            if (l->Alive()) l->fn(args...);
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* object;
        MethodKey method;
        std::function<void(Args...)> fn;
        std::shared_ptr<const Object::Life> life;  // empty for listeners that are not engine objects
        bool Alive() const { return !life || life->alive; }
    };
    template <class C>
    void Add(C* obj, MethodKey method, std::function<void(Args...)> fn) {
        std::shared_ptr<const Object::Life> life;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<C>>) {
            if (obj) life = static_cast<const Object*>(obj)->life();
        }
        list_.push_back(std::make_shared<Listener>(Listener{obj, method, std::move(fn), std::move(life)}));
    }
    template <class M>
    static MethodKey Key(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    mutable std::vector<std::shared_ptr<Listener>> list_;
};

}  // namespace engine
