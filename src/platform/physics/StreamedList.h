#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace kestrova {

// A list that is written far more than it is read, appended to with stores that pass the caches
// by (where the processor has them): a query log written inside the frames it measures would
// otherwise push the frame's own data out of the caches and count that against the frame.
// Room kept from an earlier stretch (KeepRoom) takes the appends without growing or first
// touches; reads see every append made on this thread.
template <class T>
class StreamedList {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(int32_t) == 0 &&
                      alignof(T) >= alignof(int32_t),
                  "streamed a 32-bit word at a time");

public:
    void Append(std::span<const T> items) {
        if (used_ + items.size() > store_.size()) {
            store_.resize(std::max(2 * store_.size(), used_ + items.size()));
        }
        Stream(store_.data() + used_, items);
        used_ += items.size();
    }
    void Push(const T& item) { Append(std::span<const T>(&item, 1)); }
    void Clear() { used_ = 0; }
    // Forgets the items but keeps room, already written to, for `factor` times as many.
    void KeepRoom(double factor) {
        size_t room = static_cast<size_t>(static_cast<double>(used_) * factor);
        if (store_.size() < room) {
            store_.resize(room);
        }
        used_ = 0;
    }

    size_t Size() const { return used_; }
    std::span<const T> Items() const { return {store_.data(), used_}; }
    const T& operator[](size_t index) const { return store_[index]; }

private:
    // Words up to a 16-byte boundary, then 16 bytes a store, then the words left: a fan's rays
    // cost a few stores each, where a word a store cost one per field.
    static void Stream(T* to, std::span<const T> items) {
#if defined(__SSE2__)
        const auto* from = reinterpret_cast<const unsigned char*>(items.data());
        auto* bytes = reinterpret_cast<unsigned char*>(to);
        size_t size = items.size_bytes();
        size_t done = 0;
        for (; done < size && reinterpret_cast<uintptr_t>(bytes + done) % 16 != 0; done += sizeof(int)) {
            StreamWord(bytes + done, from + done);
        }
        for (; done + 16 <= size; done += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
            _mm_stream_si128(reinterpret_cast<__m128i*>(bytes + done), block);
        }
        for (; done < size; done += sizeof(int)) {
            StreamWord(bytes + done, from + done);
        }
#else
        std::copy(items.begin(), items.end(), to);
#endif
    }
#if defined(__SSE2__)
    static void StreamWord(unsigned char* to, const unsigned char* from) {
        int word;
        std::memcpy(&word, from, sizeof(int));
        _mm_stream_si32(reinterpret_cast<int*>(to), word);
    }
#endif

    std::vector<T> store_;
    size_t used_ = 0;
};

}  // namespace kestrova
