#pragma once
// Ordered callback lists. Listeners may be plain functions or members bound
// to an object; a listener whose object is gone is dropped, and a listener
// may remove itself (or others) while the list is being raised.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// Identity of a member function pointer, so the same binding can be removed.
using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <class M>
MemberKey MakeMemberKey(M member) {
    static_assert(sizeof(M) <= sizeof(MemberKey), "member pointer too large");
    MemberKey k{};
    std::memcpy(k.data(), &member, sizeof(M));
    return k;
}

// Logs a listener's failure (a missing reference) without stopping the rest.
void ReportListenerFailure(const char* what);

template <class... Args>
class Bound {
public:
    std::function<void(Args...)> fn;
    LifeBlock* life = nullptr;  // target's life; null for free functions
    const void* target = nullptr;
    MemberKey key{};
};

template <class T, class... Args>
Bound<Args...> bind(T* target, void (T::*member)(Args...)) {
    Bound<Args...> b;
    b.fn = [target, member](Args... args) { (target->*member)(std::forward<Args>(args)...); };
    b.life = static_cast<const Object*>(target)->life();
    b.target = target;
    b.key = MakeMemberKey(member);
    return b;
}

template <class... Args>
class EventList {
public:
    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    ~EventList() {
        for (auto& l : listeners_) ReleaseLife(l.life);
    }

    // Adds a free callback; returns an id for RemoveListener.
    uint64_t AddListener(std::function<void(Args...)> fn) {
        Bound<Args...> b;
        b.fn = std::move(fn);
        return Add(std::move(b));
    }
    uint64_t Add(Bound<Args...> b) {
        RetainLife(b.life);
        uint64_t id = nextId_++;
        listeners_.push_back({id, std::move(b.fn), b.life, b.target, b.key, false});
        return id;
    }
    void RemoveListener(uint64_t id) {
        for (auto& l : listeners_)
            if (l.id == id) Kill(l);
        Compact();
    }
    // Removes one binding of the same member on the same target.
    void Remove(const Bound<Args...>& b) {
        for (auto& l : listeners_)
            if (!l.removed && l.target == b.target && l.key == b.key && b.target) {
                Kill(l);
                break;
            }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) Kill(l);
        Compact();
    }
    EventList& operator+=(Bound<Args...> b) {
        Add(std::move(b));
        return *this;
    }
    EventList& operator-=(const Bound<Args...>& b) {
        Remove(b);
        return *this;
    }

    size_t count() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            if (!l.removed && (!l.life || l.life->alive)) ++n;
        return n;
    }

    // Raises the list. Listeners added while raising run from the next raise.
    void Invoke(Args... args) {
        ++raising_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].life && !listeners_[i].life->alive) {
                Kill(listeners_[i]);
                continue;
            }
            // Copy: the listener may change the list while it runs.
            auto fn = listeners_[i].fn;
            try {
                fn(args...);
            } catch (const MissingReference& e) {
                ReportListenerFailure(e.what());
            }
        }
        --raising_;
        Compact();
    }

private:
    struct Listener {
        uint64_t id;
        std::function<void(Args...)> fn;
        LifeBlock* life;
        const void* target;
        MemberKey key;
        bool removed;
    };
    void Kill(Listener& l) {
        if (l.removed) return;
        l.removed = true;
        l.fn = nullptr;
    }
    void Compact() {
        if (raising_) return;
        std::erase_if(listeners_, [](Listener& l) {
            if (l.removed) ReleaseLife(l.life);
            return l.removed;
        });
    }

    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    int raising_ = 0;
};

}  // namespace engine
