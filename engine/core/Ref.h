#pragma once
// Objects that the scene owns, and handles to them that know when their
// target is gone.

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; outlives the object until
// the last handle lets go.
struct LifeBlock {
    uint32_t refs = 1;  // the object's own reference plus one per handle
    bool alive = true;
};

inline void RetainLife(LifeBlock* b) {
    if (b) ++b->refs;
}
inline void ReleaseLife(LifeBlock* b) {
    if (b && --b->refs == 0) delete b;
}

// Base of every scene object (game objects and components).
class Object {
public:
    Object() : life_(new LifeBlock) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        life_->alive = false;
        ReleaseLife(life_);
    }
    LifeBlock* life() const { return life_; }
    bool alive() const { return life_->alive; }

protected:
    // Called when destruction is decided, before memory is freed, so handles
    // compare equal to null from that point on.
    void MarkDead() { life_->alive = false; }

private:
    LifeBlock* life_;
};

// Thrown when code goes through a null or dead handle; the engine catches it
// at the callback boundary, logs it and skips the rest of that callback.
class MissingReference : public std::exception {
public:
    explicit MissingReference(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->life() : nullptr) { RetainLife(life_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { RetainLife(life_); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(o.life_) {
        o.ptr_ = nullptr;
        o.life_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            RetainLife(o.life_);
            ReleaseLife(life_);
            ptr_ = o.ptr_;
            life_ = o.life_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            ReleaseLife(life_);
            ptr_ = o.ptr_;
            life_ = o.life_;
            o.ptr_ = nullptr;
            o.life_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ReleaseLife(life_);
        ptr_ = nullptr;
        life_ = nullptr;
        return *this;
    }
    ~Ref() { ReleaseLife(life_); }

    // The target, or null when it was never set or is gone.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid_name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }

private:
    static const char* typeid_name();
    T* ptr_ = nullptr;
    LifeBlock* life_ = nullptr;
};

const char* DemangledName(const char* mangled);

}  // namespace engine

#include <typeinfo>

template <class T>
const char* engine::Ref<T>::typeid_name() {
    return DemangledName(typeid(T).name());
}
