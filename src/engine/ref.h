// A reference to a scene object, node or component that reads as null once its target is destroyed.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/handle.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index_ = target->handleIndex();
            generation_ = target->handleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (index_ == 0) {
            return nullptr;
        }
        return static_cast<T*>(detail::ResolveHandle(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two refs are equal when they name the same live target (two dead refs compare equal).
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void Reset() { index_ = 0; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
