#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// The model's typed arrays. An object array holds its own heap copy of every
// item it is given and deletes them when they leave it; a pointer array holds
// pointers to items that belong to someone else and never deletes them.
// Items keep their address while the array grows.
//
// Indexes past the end are ignored by RemoveAt; an insertion at or past the
// end appends.
template <typename T> class CObjectArray
{
public:
    CObjectArray() = default;
    CObjectArray(const CObjectArray& other) { *this = other; }
    CObjectArray& operator=(const CObjectArray& other)
    {
        if (this == &other)
            return *this;
        Empty();
        Alloc(other.GetCount());
        for (const auto& item : other.m_items)
            m_items.emplace_back(new T(*item));
        return *this;
    }
    virtual ~CObjectArray() = default;

    // Appends count copies of the item.
    void Add(const T& item, size_t count = 1)
    {
        for (size_t i = 0; i < count; ++i)
            m_items.emplace_back(new T(item));
    }
    void push_back(const T& item) { Add(item); }
    // count copies before the index.
    void Insert(const T& item, size_t index, size_t count = 1)
    {
        index = std::min(index, m_items.size());
        for (size_t i = 0; i < count; ++i)
            m_items.emplace(m_items.begin() + ptrdiff_t(index), new T(item));
    }
    // Deletes the items from the index on, as many as there are up to count.
    void RemoveAt(size_t index, size_t count = 1)
    {
        if (index >= m_items.size())
            return;
        count = std::min(count, m_items.size() - index);
        m_items.erase(m_items.begin() + ptrdiff_t(index), m_items.begin() + ptrdiff_t(index + count));
    }
    void Empty() { m_items.clear(); }
    void Clear() { m_items.clear(); }
    // Room for n items; never shrinks.
    void Alloc(size_t n)
    {
        if (n > m_items.capacity())
            m_items.reserve(n);
    }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T& operator[](size_t i) { return *m_items[i]; }
    const T& operator[](size_t i) const { return *m_items[i]; }
    T& Item(size_t i) { return *m_items[i]; }
    const T& Item(size_t i) const { return *m_items[i]; }
    T& Last() { return *m_items.back(); }
    const T& Last() const { return *m_items.back(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

template <typename T> class CPointerArray
{
public:
    void Add(T* item, size_t count = 1) { m_items.insert(m_items.end(), count, item); }
    void push_back(T* item) { Add(item); }
    void Insert(T* item, size_t index, size_t count = 1)
    {
        index = std::min(index, m_items.size());
        m_items.insert(m_items.begin() + ptrdiff_t(index), count, item);
    }
    void RemoveAt(size_t index, size_t count = 1)
    {
        if (index >= m_items.size())
            return;
        count = std::min(count, m_items.size() - index);
        m_items.erase(m_items.begin() + ptrdiff_t(index), m_items.begin() + ptrdiff_t(index + count));
    }
    void Empty() { m_items.clear(); }
    void Clear() { m_items.clear(); }
    void Alloc(size_t n)
    {
        if (n > m_items.capacity())
            m_items.reserve(n);
    }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* operator[](size_t i) const { return m_items[i]; }
    T* Item(size_t i) const { return m_items[i]; }

private:
    std::vector<T*> m_items;
};
