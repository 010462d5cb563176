/*
 * Stores a growable array behind one pointer, which aims either at the object's own buffer or at a
 * heap block. That pointer alone tells which case holds, and release and take depend on it to free
 * or hand over the storage. Growth goes through reserve, and capacity falls back to N only when
 * the storage is released or taken by a move.
 */
#pragma once
// A vector that keeps up to N elements in place and goes to the heap beyond. A run
// makes a few arrays per reaction and per equation, most of them a handful of entries
// long; kept in place, they cost no allocation and sit next to their record.
//
// For trivially destructible element types only (numbers, index pairs, string views).

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename T, std::size_t N>
class small_vector
{
    static_assert(std::is_trivially_destructible_v<T>, "small_vector holds trivially destructible types only");
    static_assert(N > 0, "small_vector keeps at least one element in place");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T *;
    using const_iterator = const T *;

    small_vector() = default;
    small_vector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    small_vector(const small_vector &other) { assign(other.begin(), other.end()); }
    // The member initialisers have already pointed ptr at the empty local buffer, which is the
    // state take expects.
    small_vector(small_vector &&other) noexcept { take(other); }
    ~small_vector() { release(); }

    small_vector &operator=(const small_vector &other)
    {
        // assign needs a source outside this vector's own storage, so self-assignment is skipped.
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    small_vector &operator=(small_vector &&other) noexcept
    {
        if (this != &other) {
            // take overwrites ptr or copies up to N elements through it, so a heap block must be
            // freed first.
            release();
            take(other);
        }
        return *this;
    }
    small_vector &operator=(std::initializer_list<T> items)
    {
        assign(items.begin(), items.end());
        return *this;
    }

    template <typename It>
    void assign(It first, It last)
    {
        // The range is walked twice, here and in the copy, so single-pass iterators will not do.
        const size_type n = size_type(std::distance(first, last));
        clear();
        reserve(n);
        std::uninitialized_copy(first, last, ptr);
        count = n;
    }
    void assign(size_type n, const T &value)
    {
        // Clearing first means that reserve carries no old elements over. value must not refer
        // into this vector, whose storage may be freed before the fill.
        clear();
        reserve(n);
        std::uninitialized_fill_n(ptr, n, value);
        count = n;
    }

    void reserve(size_type n)
    {
        if (n <= cap)
            return;
        T *grown = static_cast<T *>(::operator new(n * sizeof(T)));
        // The elements are copied before release frees their block; count stays valid throughout.
        std::uninitialized_copy(ptr, ptr + count, grown);
        release();
        ptr = grown;
        cap = n;
    }
    void resize(size_type n, const T &value = T())
    {
        reserve(n);
        if (n > count)
            std::uninitialized_fill(ptr + count, ptr + n, value);
        count = n;
    }
    void push_back(const T &value)
    {
        if (count == cap) {
            const T copy = value; // value may lie in the storage about to move
            // cap is at least N > 0, so doubling always makes room: with N = 8 the ninth element
            // moves the array to a block of 16.
            reserve(cap * 2);
            ::new (static_cast<void *>(ptr + count)) T(copy);
        } else {
            ::new (static_cast<void *>(ptr + count)) T(value);
        }
        ++count;
    }
    template <typename... Args>
    T &emplace_back(Args &&...args)
    {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        T *f = ptr + (first - ptr);
        // Closes the gap by shifting the tail down. Erasing positions 1 and 2 of five elements
        // moves the last two to 1 and 2 and leaves a count of 3.
        T *end = std::move(ptr + (last - ptr), ptr + count, f);
        count = size_type(end - ptr);
        return f;
    }
    // Needs no destructor calls for these element types, and keeps the capacity for reuse.
    void clear() { count = 0; }

    size_type size() const { return count; }
    size_type capacity() const { return cap; }
    bool empty() const { return count == 0; }
    T *data() { return ptr; }
    const T *data() const { return ptr; }
    iterator begin() { return ptr; }
    iterator end() { return ptr + count; }
    const_iterator begin() const { return ptr; }
    const_iterator end() const { return ptr + count; }
    T &operator[](size_type i) { return ptr[i]; }
    const T &operator[](size_type i) const { return ptr[i]; }
    T &front() { return ptr[0]; }
    const T &front() const { return ptr[0]; }
    // Needs a non-empty vector, as count - 1 wraps around at zero.
    T &back() { return ptr[count - 1]; }
    const T &back() const { return ptr[count - 1]; }

    friend bool operator==(const small_vector &a, const small_vector &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool inPlace() const { return ptr == reinterpret_cast<const T *>(local); }
    void release()
    {
        if (!inPlace())
            ::operator delete(ptr);
        ptr = reinterpret_cast<T *>(local);
        cap = N;
    }
    // Takes other's elements, leaving it empty.
    void take(small_vector &other)
    {
        if (other.inPlace()) {
            // In-place elements cannot change owner, so they are copied; there are at most N,
            // which fits the local buffer.
            std::uninitialized_copy(other.ptr, other.ptr + other.count, ptr);
        } else {
            ptr = other.ptr;
            cap = other.cap;
            // Points other back at its own buffer, so that the heap block has one owner and is
            // freed once.
            other.ptr = reinterpret_cast<T *>(other.local);
            other.cap = N;
        }
        count = other.count;
        other.count = 0;
    }

    // Raw bytes, so no T is constructed until an element is added.
    alignas(T) unsigned char local[N * sizeof(T)];
    T *ptr = reinterpret_cast<T *>(local);
    size_type count = 0;
    size_type cap = N;
};
