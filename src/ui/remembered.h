#pragma once

#include <memory>
#include <typeindex>

namespace kovalt::ui {

/// What remembered() is built on: the object kept for a type, made on first use.
void* remembered_object(std::type_index type, std::shared_ptr<void> (*make)());

/// The one T of this run of the program, made on first use: a long-lived form, or a struct of values that outlive a
/// command. Use this in place of a static variable, so that every test starts afresh.
template <class T>
T& remembered() {
    return *static_cast<T*>(
        remembered_object(typeid(T), [] { return std::shared_ptr<void>(std::shared_ptr<T>(new T())); }));
}

/// Destroys everything remembered, newest first.
void forget_all();

}  // namespace kovalt::ui
