/*
 * Converts fields between C++ values and JSON and copies them between objects, with the
 * FieldTraits specialisation chosen at compile time from the field's type. Types made of several
 * values read into a temporary and assign it once everything has fitted. Arrays and enumerations
 * build on the traits of the type inside them, while handles use the ReflectContext to turn names
 * and paths into objects and back. CopyField is the way in for copying, and falls back to
 * assignment for types whose traits have no Copy.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/Ref.h"
#include "platform/core/ReflectContext.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// How a field type is read from JSON, written to JSON and copied. Specialise FieldTraits for a
// new type to make it usable in Reflect. Read returns false and sets `error` on a value that does
// not fit, leaving the field as it was.
template <class T, class Enable = void>
struct FieldTraits;

// Declared ahead because the array traits call it for their elements, while its definition stands
// after them.
template <class T>
void CopyField(T& dst, const T& src, const ReflectContext& ctx);

template <>
struct FieldTraits<bool> {
    static constexpr const char* kName = "bool";
    static bool Read(bool& f, const Json& v, ReflectContext&, std::string& error) {
        // Numbers do not count as truth values: 0 and 1 are refused too.
        if (!v.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        f = v.get<bool>();
        return true;
    }
    static Json Write(const bool& f, const ReflectContext&) { return f; }
};

// Serves integers of every width and sign. bool is an integral type in C++ as well, but keeps the
// traits above.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = "int";
    static bool Read(T& f, const Json& v, ReflectContext&, std::string& error) {
        // A number written with a fraction or an exponent, such as 3.0 or 1e3, is held as a
        // floating value and is refused even though it is whole.
        if (!v.is_number_integer()) {
            error = "expected a whole number";
            return false;
        }
        if (!Fits(v)) {
            error = v.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
                    std::to_string(std::numeric_limits<T>::max()) + ")";
            return false;
        }
        // JSON holds whole numbers as signed or unsigned 64-bit values, so each is fetched in its
        // own kind. Fits has already made sure that the cast to T keeps the value.
        f = v.is_number_unsigned() ? static_cast<T>(v.get<uint64_t>()) : static_cast<T>(v.get<int64_t>());
        return true;
    }
    static Json Write(const T& f, const ReflectContext&) { return f; }

private:
    // Compared as written: an unsigned number past the signed range must not wrap to negative.
    static bool Fits(const Json& v) {
        // With int8_t, kMax is 127: 200 fails, -128 passes and -129 fails. With an unsigned T the
        // minimum is 0, so negative numbers fail.
        constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<T>::max());
        if (v.is_number_unsigned()) {
            return v.get<uint64_t>() <= kMax;
        }
        auto wide = v.get<int64_t>();
        // A signed value that is not negative is compared as unsigned, because the maximum of
        // uint64_t has no place in int64_t.
        return wide < 0 ? wide >= static_cast<int64_t>(std::numeric_limits<T>::min())
                        : static_cast<uint64_t>(wide) <= kMax;
    }
};

// An enumeration names its values by declaring, beside it, a function found by argument-dependent
// lookup: `constexpr std::span<const std::string_view> EnumNames(MyEnum)` returning the names in
// value order from 0. Such a field reads a name or a number in range and writes the name.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T t) {
    { EnumNames(t) } -> std::convertible_to<std::span<const std::string_view>>;
};

// Tries a text as a name first and anything else as a number through the int traits. An
// enumeration without EnumNames is read and written as a plain int.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kName = "enumeration";
    static bool Read(T& f, const Json& v, ReflectContext& ctx, std::string& error) {
        if constexpr (NamedEnum<T>) {
            // T{} only selects the right EnumNames overload; its value plays no part in reading.
            std::span<const std::string_view> names = EnumNames(T{});
            if (v.is_string()) {
                for (size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == v.get_ref<const std::string&>()) {
                        // The position in the list becomes the value, so the values must have no
                        // gaps: in an enumeration of 0 and 5, the second name would read as 1.
                        f = static_cast<T>(i);
                        return true;
                    }
                }
                error = "\"" + v.get<std::string>() + "\" is not one of " + NameList(names);
                return false;
            }
            int raw = 0;
            if (!FieldTraits<int>::Read(raw, v, ctx, error)) {
                // Replaces the int traits' message, which would not tell the writer of the data
                // which names are allowed.
                error = "expected one of " + NameList(names) + " or its number";
                return false;
            }
            // Three names let 0 to 2 through and refuse 3.
            if (raw < 0 || static_cast<size_t>(raw) >= names.size()) {
                error =
                    std::to_string(raw) + " is out of range (0 to " + std::to_string(names.size() - 1) + ")";
                return false;
            }
            f = static_cast<T>(raw);
            return true;
        } else {
            int raw = 0;
            if (!FieldTraits<int>::Read(raw, v, ctx, error)) {
                return false;
            }
            f = static_cast<T>(raw);
            return true;
        }
    }
    static Json Write(const T& f, const ReflectContext&) {
        auto raw = static_cast<int>(f);
        if constexpr (NamedEnum<T>) {
            std::span<const std::string_view> names = EnumNames(T{});
            if (raw >= 0 && static_cast<size_t>(raw) < names.size()) {
                return std::string(names[static_cast<size_t>(raw)]);
            }
        }
        // A value outside the names has none to write, so its number is shown instead. For a named
        // enumeration, Read would refuse that number.
        return raw;
    }

private:
    static std::string NameList(std::span<const std::string_view> names) {
        std::string list;
        for (std::string_view name : names) {
            // An empty list means this is the first name and needs no comma: Idle and Run give
            // "Idle", "Run".
            list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        return list;
    }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* kName = "float";
    static bool Read(float& f, const Json& v, ReflectContext&, std::string& error) {
        // Whole numbers are accepted too, so data may say 2 for 2.0.
        if (!v.is_number()) {
            error = "expected a number";
            return false;
        }
        // JSON numbers have the range of a double: 1e39 is valid there but lies past the largest
        // float, about 3.4e38.
        if (!FloatNumber(v, f)) {
            error = v.dump() + " is not a finite number within float range";
            return false;
        }
        return true;
    }
    static Json Write(const float& f, const ReflectContext&) { return f; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kName = "text";
    static bool Read(std::string& f, const Json& v, ReflectContext&, std::string& error) {
        if (!v.is_string()) {
            error = "expected a text";
            return false;
        }
        f = v.get<std::string>();
        return true;
    }
    static Json Write(const std::string& f, const ReflectContext&) { return f; }
};

// Reads an array of exactly N numbers.
template <size_t N>
bool ReadNumbers(const Json& v, float (&out)[N], std::string& error) {
    // N comes from the size of the caller's array, and both shorter and longer JSON arrays are
    // refused, so no element is silently dropped or left unset.
    if (!v.is_array() || v.size() != N) {
        error = "expected an array of " + std::to_string(N) + " numbers";
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!v[i].is_number()) {
            error = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        // When a later number fails, `out` already holds the ones before it. Callers therefore
        // pass a local array and touch the field only after true.
        if (!FloatNumber(v[i], out[i])) {
            error =
                "[" + std::to_string(i) + "]: " + v[i].dump() + " is not a finite number within float range";
            return false;
        }
    }
    return true;
}

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kName = "vector";
    static bool Read(Vec3& f, const Json& v, ReflectContext&, std::string& error) {
        float n[3];
        if (!ReadNumbers(v, n, error)) {
            return false;
        }
        f = {n[0], n[1], n[2]};
        return true;
    }
    static Json Write(const Vec3& f, const ReflectContext&) { return Json::array({f.x, f.y, f.z}); }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kName = "vector2";
    static bool Read(Vec2& f, const Json& v, ReflectContext&, std::string& error) {
        float n[2];
        if (!ReadNumbers(v, n, error)) {
            return false;
        }
        f = {n[0], n[1]};
        return true;
    }
    static Json Write(const Vec2& f, const ReflectContext&) { return Json::array({f.x, f.y}); }
};

// Rotations read and write as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static constexpr const char* kName = "rotation";
    static bool Read(Quat& f, const Json& v, ReflectContext&, std::string& error) {
        float n[3];
        if (!ReadNumbers(v, n, error)) {
            return false;
        }
        f = Quat::Euler(n[0], n[1], n[2]);
        return true;
    }
    static Json Write(const Quat& f, const ReflectContext&) {
        // One orientation can be described by several sets of angles, so the numbers written may
        // differ from those once read, as 270 does from -90.
        Vec3 e = f.EulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours read as [r, g, b] or [r, g, b, a].
template <>
struct FieldTraits<Color> {
    static constexpr const char* kName = "colour";
    static bool Read(Color& f, const Json& v, ReflectContext&, std::string& error) {
        // Alpha starts at 1, so a colour given as three numbers is opaque.
        float rgba[4] = {0, 0, 0, 1};
        float rgb[3];
        // The size picks the form. An array of four keeps the precise message of ReadNumbers, such
        // as one starting with "[3]: " for a bad alpha.
        if (v.is_array() && v.size() == 4) {
            if (!ReadNumbers(v, rgba, error)) {
                return false;
            }
        } else if (ReadNumbers(v, rgb, error)) {
            rgba[0] = rgb[0], rgba[1] = rgb[1], rgba[2] = rgb[2];
        } else {
            // The message from ReadNumbers would ask for three numbers only, so it is replaced by
            // one that names both forms.
            error = "expected [r, g, b] or [r, g, b, a]";
            return false;
        }
        f = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }
    static Json Write(const Color& f, const ReflectContext&) { return Json::array({f.r, f.g, f.b, f.a}); }
};

// Handles: a scene object or component is named by its object's path (or {"template": name} for
// a template), an asset by its name. null is none.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* kName = "handle";

    static bool Read(Ref<T>& f, const Json& v, ReflectContext& ctx, std::string& error) {
        if (v.is_null()) {
            f = nullptr;
            return true;
        }
        // Decided at compile time, because the branches do not fit each other's types: only assets
        // need a kAssetKind, and only scene types are looked up on an object.
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!v.is_string()) {
                error = "expected the name of an asset or null";
                return false;
            }
            Asset* asset = ctx.ResolveAsset(T::kAssetKind, v.get<std::string>(), error);
            if (!asset) {
                return false;
            }
            // The cast is unchecked and relies on ResolveAsset answering an asset of the kind
            // asked for.
            f = static_cast<T*>(asset);
            return true;
        } else {
            GameObject* object = ResolveObject(v, ctx, error);
            if (!object) {
                return false;
            }
            // Finding the object is not enough: it may lack a component of type T, and the handle
            // then keeps its old target.
            T* target = Pick(*object);
            if (!target) {
                error = "object \"" + object->Name() + "\" has no component of the needed kind";
                return false;
            }
            f = target;
            return true;
        }
    }

    static Json Write(const Ref<T>& f, const ReflectContext& ctx) {
        // A handle whose target is gone gives null here and is written just like an empty one.
        T* target = f.Get();
        if (!target) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            return target->Name();
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.PathOf(*target);
        } else {
            // The path names the object and not the component; Read finds the component again by
            // its type.
            return ctx.PathOf(target->Owner());
        }
    }

    static void Copy(Ref<T>& dst, const Ref<T>& src, const ReflectContext& ctx) {
        // The context chooses the new target, so a handle can follow to the copied counterpart
        // instead of staying on the source's object. The cast is unchecked: Remap has to answer
        // null or an object of type T.
        dst = static_cast<T*>(ctx.Remap(src.Get()));
    }

private:
    static GameObject* ResolveObject(const Json& v, ReflectContext& ctx, std::string& error) {
        if (v.is_string()) {
            return ctx.ResolveObject(v.get<std::string>(), error);
        }
        // Exactly one key is allowed, so an object with "template" and a second key is refused and
        // the extra is not ignored. `contains` must come before the lookup, since reading a
        // missing key of a constant JSON object is undefined.
        if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
            return ctx.ResolveTemplate(v["template"].get<std::string>(), error);
        }
        error = "expected an object path, {\"template\": name} or null";
        return nullptr;
    }

    // An object is its own answer and its Transform comes by reference, so these two cannot be
    // null; only the component lookup can fail.
    static T* Pick(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.GetTransform();
        } else {
            return object.GetComponent<T>();
        }
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* kName = "array";
    static bool Read(std::vector<T>& f, const Json& v, ReflectContext& ctx, std::string& error) {
        if (!v.is_array()) {
            error = "expected an array";
            return false;
        }
        // Filled aside so that one bad element leaves the old array whole. The elements start as
        // default values, which T must therefore have.
        std::vector<T> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!FieldTraits<T>::Read(items[i], v[i], ctx, error)) {
                // Each level adds its index in front, so a bad number in a nested array reads
                // "[2]: [0]: expected a number".
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        f = std::move(items);
        return true;
    }
    static Json Write(const std::vector<T>& f, const ReflectContext& ctx) {
        Json out = Json::array();
        for (const T& item : f) {
            out.push_back(FieldTraits<T>::Write(item, ctx));
        }
        return out;
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const ReflectContext& ctx) {
        // Sized first so that each dst[i] exists; elements beyond the source's count are dropped.
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            // Goes element by element because assigning the whole array would copy handles without
            // remapping them.
            CopyField(dst[i], src[i], ctx);
        }
    }
};

// Copies one field; handle-carrying types remap, everything else assigns.
template <class T>
void CopyField(T& dst, const T& src, const ReflectContext& ctx) {
    // Looks for a Copy in the type's traits: an array of floats uses the array's Copy, and each
    // float inside is then assigned. A new type that holds handles needs a Copy of its own, or its
    // copies keep pointing at the source's targets.
    if constexpr (requires { FieldTraits<T>::Copy(dst, src, ctx); }) {
        FieldTraits<T>::Copy(dst, src, ctx);
    } else {
        dst = src;
    }
}

}  // namespace kestrova
