#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Routine.h"

namespace kestrova {

// Type-erased operations on one field type.
struct FieldCodec {
    const char* typeName;
    // The codec has lost the type, so `field` must point to the very type that CodecOf was
    // instantiated with.
    bool (*read)(void* field, const Json& value, ReflectContext& ctx, std::string& error);
    Json (*write)(const void* field, const ReflectContext& ctx);
    void (*copy)(void* dst, const void* src, const ReflectContext& ctx);
};

template <class T>
const FieldCodec& CodecOf() {
    // One static codec per type, so the pointers kept in FieldEntry stay valid after the Reflector
    // is gone.
    static const FieldCodec codec{
        FieldTraits<T>::kName,
        [](void* f, const Json& v, ReflectContext& ctx, std::string& error) {
            return FieldTraits<T>::Read(*static_cast<T*>(f), v, ctx, error);
        },
        [](const void* f, const ReflectContext& ctx) -> Json {
            return FieldTraits<T>::Write(*static_cast<const T*>(f), ctx);
        },
        [](void* dst, const void* src, const ReflectContext& ctx) {
            CopyField(*static_cast<T*>(dst), *static_cast<const T*>(src), ctx);
        },
    };
    return codec;
}

// The outcome of calling a bound operation: its result as JSON, and the routine it returned
// (for operations that are waiting routines), which the caller starts.
struct CallResult {
    // Stays default-constructed when the method returns void or a Routine.
    Json value;
    Routine routine;
};

// Collects what a component lists in Reflect: its fields (by reference into the instance) and its
// bindable operations. The loader, the copier, the control interface, buttons and animation
// events all work from this list.
class Reflector {
public:
    struct FieldEntry {
        std::string_view name;
        const FieldCodec* codec;
        void* field;
    };
    using Invoke = std::function<bool(Component& self, const Json& args, ReflectContext& ctx, CallResult& out,
                                      std::string& error)>;
    struct MethodEntry {
        std::string_view name;
        size_t arity;
        bool routine;  // returns a waiting routine, which the caller starts
        // False means `error` is set and the method was not called.
        Invoke invoke;
    };

    // Runs component.Reflect into a fresh list.
    static Reflector Of(Component& component);
    // Runs component.Reflect keeping only the operation `name`, if listed: a call by name needs no
    // more, and the whole list of a large component costs more than the call.
    static Reflector OperationOf(Component& component, std::string_view name);

    template <class T>
    void Field(std::string_view name, T& field) {
        if (!operation_) {
            fields_.push_back({name, &CodecOf<T>(), &field});
        }
    }

    template <class C, class R, class... A>
    void Method(std::string_view name, R (C::*fn)(A...)) {
        if (Wants(name)) {
            methods_.push_back({name, sizeof...(A), std::is_same_v<R, Routine>, MakeInvoke<C, R, A...>(fn)});
        }
    }
    template <class C, class R, class... A>
    void Method(std::string_view name, R (C::*fn)(A...) const) {
        if (Wants(name)) {
            methods_.push_back(
                {name, sizeof...(A), std::is_same_v<R, Routine>, MakeInvoke<const C, R, A...>(fn)});
        }
    }

    const std::vector<FieldEntry>& Fields() const { return fields_; }
    const std::vector<MethodEntry>& Methods() const { return methods_; }
    const FieldEntry* FindField(std::string_view name) const;
    const MethodEntry* FindMethod(std::string_view name) const;

private:
    bool Wants(std::string_view name) const { return !operation_ || name == *operation_; }

    template <class C, class R, class... A, class Fn>
    static Invoke MakeInvoke(Fn fn) {
        return [fn](Component& self, const Json& args, ReflectContext& ctx, CallResult& out,
                    std::string& error) {
            // A method without parameters still needs an empty array; null or a missing list is
            // refused.
            if (!args.is_array() || args.size() != sizeof...(A)) {
                error = "expects " + std::to_string(sizeof...(A)) + " argument(s)";
                return false;
            }
            // Decay gives each parameter its own value to read into, so `const std::string&` is
            // held as std::string. These values die when the closure returns, and a Routine's body
            // first runs after that, so routine methods must take their parameters by value.
            std::tuple<std::decay_t<A>...> values;
            if (!ReadArgs(values, args, ctx, error, std::index_sequence_for<A...>{})) {
                return false;
            }
            // Unchecked cast: `self` must be of the class the method was registered for.
            auto& target = static_cast<C&>(self);
            auto call = [&](auto&... v) -> decltype(auto) { return (target.*fn)(v...); };
            if constexpr (std::is_void_v<R>) {
                std::apply(call, values);
            } else if constexpr (std::is_same_v<R, Routine>) {
                out.routine = std::apply(call, values);
            } else {
                out.value = FieldTraits<std::decay_t<R>>::Write(std::apply(call, values), ctx);
            }
            return true;
        };
    }

    template <class Tuple, size_t... I>
    static bool ReadArgs(Tuple& values, const Json& args, ReflectContext& ctx, std::string& error,
                         std::index_sequence<I...>) {
        // The fold runs left to right, and `ok &&` skips the remaining reads after a failure, so
        // `error` describes the first bad argument.
        bool ok = true;
        ((void)(ok = ok && ReadArg(std::get<I>(values), args[I], I, ctx, error)), ...);
        return ok;
    }
    template <class T>
    static bool ReadArg(T& value, const Json& arg, size_t index, ReflectContext& ctx, std::string& error) {
        if (FieldTraits<T>::Read(value, arg, ctx, error)) {
            return true;
        }
        // The index counts from 0: a bad second argument is reported as "argument 1: ...".
        error = "argument " + std::to_string(index) + ": " + error;
        return false;
    }

    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;
    std::optional<std::string_view> operation_;  // OperationOf: no fields, and only this operation
};

}  // namespace kestrova
