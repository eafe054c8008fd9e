/*
 * Derives a class name from run-time type information by demangling it and cutting everything up
 * to the last "::". The result is computed once per type and kept, so the returned reference stays
 * valid.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace game {

/// The short (namespace-free) class name of T: "GameEvents" for game::GameEvents.
template <class T>
const std::string& ShortTypeName() {
    static const std::string name = [] {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        // If demangling fails, the raw type name is used instead.
        std::string full = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        const auto colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }();
    return name;
}

}  // namespace game
