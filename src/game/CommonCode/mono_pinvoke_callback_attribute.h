// MonoPInvokeCallbackAttribute: an empty marker for static functions that native code calls
// back (the game service's result handlers are such functions on the phone). It takes the
// delegate type it stands for and keeps nothing.
#pragma once

#include <typeindex>

namespace CommonCode {

struct MonoPInvokeCallbackAttribute {
    explicit MonoPInvokeCallbackAttribute(std::type_index /*delegateType*/) {}
};

}  // namespace CommonCode
