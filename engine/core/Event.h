#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// An ordered multicast list. Listeners are added and removed by (object, method) identity;
/// raising calls a snapshot of the list, so a listener removed meanwhile still runs that once.
template <class... Args>
class Event {
public:
    /// Adds obj->method as a listener (again, if it is already there).
    template <class C>
    void AddListener(C* obj, void (C::*method)(Args...)) {
        list_.push_back(std::make_shared<Listener>(Listener{obj, Key(method), [obj, method](Args... a) {
                                                               (obj->*method)(a...);
                                                           }}));
    }
    /// Removes the first listener with this identity; does nothing when there is none.
    template <class C>
    void RemoveListener(C* obj, void (C::*method)(Args...)) {
        auto key = Key(method);
        auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const auto& l) { return l->object == obj && l->method == key; });
        if (it != list_.end()) list_.erase(it);
    }
    /// Adds a free function; `owner` identifies it for RemoveListener(owner).
    void AddListener(const void* owner, std::function<void(Args...)> fn) {
        list_.push_back(std::make_shared<Listener>(Listener{owner, {}, std::move(fn)}));
    }
    /// Removes every listener of `owner`.
    void RemoveListener(const void* owner) {
        std::erase_if(list_, [&](const auto& l) { return l->object == owner; });
    }
    void RemoveAllListeners() { list_.clear(); }
    std::size_t GetListenerCount() const { return list_.size(); }

    /// Calls every listener in subscription order.
    void Invoke(Args... args) const {
        if (list_.empty()) return;
        auto snapshot = list_;
        for (auto& l : snapshot) l->fn(args...);
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        const void* object;
        MethodKey method;
        std::function<void(Args...)> fn;
    };
    template <class M>
    static MethodKey Key(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    std::vector<std::shared_ptr<Listener>> list_;
};

}  // namespace engine
