// Ref<T>: the only way to store a reference to an object or component in a field.
// It reads as none (false, nullptr) once the target has been freed at the end of the frame in
// which it was destroyed, so "if the item no longer exists" is `if (!item)`.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace dressup {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) cell_ = static_cast<const Object*>(target)->LifeCell();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!cell_ || !*cell_) return nullptr;
        // The cell holds the Object base; T derives from Object non-virtually.
        return static_cast<T*>(*cell_);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return Get(); }

    void Reset() { cell_.reset(); }
    // Two Refs are equal when they name the same live target (or are both none).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<Object*> cell_;
};

}  // namespace dressup
