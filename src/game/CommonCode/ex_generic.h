// Ex_Generic: small utilities of the UI toolkit (vector rotation, colour codes, width-aware
// padding, random picks, range-guarded reads, a named rate limiter, enumeration indexing,
// replaying tweens, running an action after a delay). Vector2I: an integer 2D point.
#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/float_text.h"
#include "engine/core/math.h"

namespace engine {
class Element;
class Scene;
}  // namespace engine

namespace CommonCode {

// Byte colour channels, 0..255.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The names and values of an enumeration, for the enumeration helpers. Specialise it with
//   static constexpr std::array<std::pair<std::string_view, E>, N> entries{...};
template <class E>
struct EnumInfo;

class Ex_Generic {
public:
    // The scene whose random source and real-time clock the utilities use (set by the
    // Ex_GenericBinding component that the scene places; null: index 0 and time 0).
    static void useScene(engine::Scene* scene) { scene_ = scene; }
    static engine::Scene* boundScene() { return scene_; }

    static engine::Vec2 rotate(engine::Vec2 v, float degrees);
    static engine::Vec3 rotateZ(engine::Vec3 v, float degrees);
    static std::string codeStr(engine::Color color);  // "[rrggbb]"
    static std::string codeStr(Color32 color);
    // Pads with `c` to `totalByteCount` columns, counting characters above code 127 as two.
    static std::string PadLeftEx(std::string_view str, int totalByteCount, char c);
    static std::string PadRightEx(std::string_view str, int totalByteCount, char c);

    // A random element; the list must not be empty.
    static const std::any& randGet(const std::vector<std::any>& list);
    template <class T>
    static const T& randGet(const std::vector<T>& list) {
        return list[static_cast<std::size_t>(randomIndex(static_cast<int>(list.size())))];
    }
    // A random element of an array; an empty array gives the default value.
    template <class T>
    static T randGet(std::span<const T> array) {
        if (array.empty()) return T{};
        return array[static_cast<std::size_t>(randomIndex(static_cast<int>(array.size())))];
    }

    template <class T>
    static T getVal_XY(std::span<const T> list, int x, int y, int width) {
        return getVal(list, x + y * width);
    }
    template <class T>
    static void setVal_XY(std::span<T> list, int x, int y, int w, T val) {
        list[static_cast<std::size_t>(x + y * w)] = std::move(val);
    }
    template <class T>
    static T getVal(std::span<const T> list, int index) {
        if (index < 0 || index >= static_cast<int>(list.size())) return T{};
        return list[static_cast<std::size_t>(index)];
    }
    template <class V>
    static V getVal(const std::map<std::string, V, std::less<>>& dict, std::string_view key,
                    V defVal) {
        const auto found = dict.find(key);
        return found == dict.end() ? defVal : found->second;
    }
    // An untyped element as a T: unchanged when it is a T; converted when it is a number or a
    // bool and T is a number, a bool or a string (a value that T cannot hold, such as NaN or an
    // out-of-range number for an integer type, counts as a failed conversion); otherwise
    // `defVal`.
    template <class T>
    static T getVal(const std::vector<std::any>& list, int index, T defVal);

    // A named rate limiter on real time since the app started: true (locked) while less than
    // `lockSeconds` have passed since the last call it let through.
    static bool isLocked(const std::string& lockName, float lockSeconds);
    static bool isLockedAt(const std::string& lockName, float lockSeconds, float now);

    template <class E>
    static E toEnum(std::string_view name) {
        for (const auto& [entryName, value] : EnumInfo<E>::entries) {
            if (entryName == name) return value;
        }
        return static_cast<E>(0);
    }
    template <class E>
    static int enumCount(E) {
        return static_cast<int>(EnumInfo<E>::entries.size());
    }
    template <class E>
    static int enumIndex(E value);

    // replay() on every tween of `element` and its shown descendants.
    static void tweenReplay(engine::Element& element);
    // Runs `func` once after `delayTime` seconds of scaled game time (never during this call), as
    // a delayed task of `obj`: dropped when obj's element is hidden or destroyed first.
    static void delayFunc(engine::Component& obj, float delayTime, std::function<void()> func);

    static std::map<std::string, float, std::less<>> _lockList;
    static std::unordered_map<std::type_index, std::map<long long, int>> _enumInfoBuf;

private:
    static int randomIndex(int count);
    template <class T>
    static bool convertPrimitive(const std::any& value, T& out);
    static engine::Scene* scene_;
};

// Points Ex_Generic at the scene it sits in from its set-up until it is destroyed, so that the
// random picks and the rate limiter use that scene's random source and real-time clock and
// never a scene that is gone.
class Ex_GenericBinding : public engine::Component {
public:
    void awake() override;
    void onDestroy() override;
};

struct Vector2I {
    std::int32_t x = 0;
    std::int32_t y = 0;
    Vector2I() = default;
    Vector2I(std::int32_t px, std::int32_t py) : x(px), y(py) {}
    friend bool operator==(Vector2I a, Vector2I b) { return a.x == b.x && a.y == b.y; }
    // Equality with an arbitrary object: only a Vector2I with equal coordinates.
    bool equals(const std::any& other) const {
        const auto* v = std::any_cast<Vector2I>(&other);
        return v && *v == *this;
    }
    std::size_t hash() const {
        return std::hash<std::int64_t>{}((static_cast<std::int64_t>(x) << 32) ^
                                         static_cast<std::uint32_t>(y));
    }
};

namespace ex_generic_detail {

// Whether the integer `value` is representable in the integral type T.
template <class T, class P>
bool fitsIntegral(P value) {
    using Wide = std::conditional_t<std::is_signed_v<P>, long long, unsigned long long>;
    using WideT = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    const Wide wide = static_cast<Wide>(value);
    return std::cmp_greater_equal(wide, static_cast<WideT>(std::numeric_limits<T>::min())) &&
           std::cmp_less_equal(wide, static_cast<WideT>(std::numeric_limits<T>::max()));
}

// Converts one primitive value to the arithmetic type T; false when T cannot hold it (NaN,
// infinity or out of range for an integer type), so that the caller falls back to its default
// instead of an undefined or wrapped-around value.
template <class T, class P>
bool convertNumber(P value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value != P{};
        return true;
    } else if constexpr (std::is_same_v<P, bool>) {
        out = static_cast<T>(value ? 1 : 0);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if constexpr (std::is_floating_point_v<P>) {
            if (std::isfinite(value) &&
                std::fabs(static_cast<long double>(value)) >
                    static_cast<long double>(std::numeric_limits<T>::max())) {
                out = value > 0 ? std::numeric_limits<T>::infinity()
                                : -std::numeric_limits<T>::infinity();
                return true;
            }
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_floating_point_v<P>) {
        // Truncated toward zero; representable when the truncated value lies in T's range.
        if (!std::isfinite(value)) return false;
        const long double truncated = std::trunc(static_cast<long double>(value));
        if (truncated < static_cast<long double>(std::numeric_limits<T>::min()) ||
            truncated > static_cast<long double>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(truncated);
        return true;
    } else {
        if (!fitsIntegral<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
}

template <class P>
std::string numberText(P value) {
    if constexpr (std::is_same_v<P, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<P>) {
        // The shortest text that reads back as the same value ("3.5", not "3.500000").
        if constexpr (std::is_same_v<P, float>) {
            return engine::shortestFloatText(value);
        } else {
            return engine::shortestDoubleText(static_cast<double>(value));
        }
    } else if constexpr (std::is_same_v<P, char>) {
        return std::string(1, value);
    } else {
        return std::to_string(value);
    }
}

}  // namespace ex_generic_detail

template <class T>
bool Ex_Generic::convertPrimitive(const std::any& value, T& out) {
    auto tryAs = [&](auto sample) {
        using P = decltype(sample);
        const P* p = std::any_cast<P>(&value);
        if (!p) return false;
        if constexpr (std::is_arithmetic_v<T>) {
            return ex_generic_detail::convertNumber(*p, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = ex_generic_detail::numberText(*p);
            return true;
        }
        return false;
    };
    return tryAs(int{}) || tryAs(long{}) || tryAs(static_cast<long long>(0)) || tryAs(float{}) ||
           tryAs(double{}) || tryAs(bool{}) || tryAs(char{}) || tryAs(short{}) ||
           tryAs(static_cast<unsigned>(0)) || tryAs(std::uint8_t{});
}

template <class T>
T Ex_Generic::getVal(const std::vector<std::any>& list, int index, T defVal) {
    if (index < 0 || index >= static_cast<int>(list.size())) return defVal;
    const std::any& element = list[static_cast<std::size_t>(index)];
    if (const T* same = std::any_cast<T>(&element)) return *same;
    T converted{};
    if (element.has_value() && convertPrimitive(element, converted)) return converted;
    return defVal;
}

template <class E>
int Ex_Generic::enumIndex(E value) {
    auto& cache = _enumInfoBuf[std::type_index(typeid(E))];
    if (cache.empty()) {
        std::vector<long long> values;
        for (const auto& entry : EnumInfo<E>::entries) {
            values.push_back(static_cast<long long>(entry.second));
        }
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        for (std::size_t i = 0; i < values.size(); ++i)
            cache[values[i]] = static_cast<int>(i);
    }
    if (cache.empty()) return -1;
    const auto found = cache.find(static_cast<long long>(value));
    return found == cache.end() ? -1 : found->second;
}

}  // namespace CommonCode

template <>
struct std::hash<CommonCode::Vector2I> {
    std::size_t operator()(const CommonCode::Vector2I& v) const { return v.hash(); }
};
