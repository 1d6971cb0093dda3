// Extensions: class-level helpers shared by the whole game: component lookups between the
// components of one item's object, list utilities, and a few scene utilities. No state.
//
// The lookups are templates so that this folder needs none of the headers of the kinds it looks
// up; the caller's file has them. The argument may be any component or a transform.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

class DecorItem;
class DrawableItem;
class Chargeable;

namespace toolkit_detail {

inline dressup::SceneObject* ObjectOf(const dressup::Component* c) { return c ? &c->sceneObject() : nullptr; }
inline dressup::SceneObject* ObjectOf(const dressup::Transform* t) { return t ? &t->sceneObject() : nullptr; }
inline dressup::SceneObject* ObjectOf(const dressup::SceneObject* o) { return const_cast<dressup::SceneObject*>(o); }

template <class R, class A>
R* Sibling(const A* from) {
    dressup::SceneObject* o = ObjectOf(from);
    return o ? o->template GetComponent<R>() : nullptr;
}

// "None" for the list utilities: a null pointer or Ref, or the element type's empty value.
template <class T>
bool IsNone(const T& item) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) return item == nullptr;
    else if constexpr (std::is_constructible_v<bool, const T&> && !std::is_arithmetic_v<T>) return !static_cast<bool>(item);
    else return item == T{};
}

// A lazy filter over a sequence: skips none elements as it is walked.
template <class Seq>
class NonNullView {
public:
    using Inner = decltype(std::begin(std::declval<const Seq&>()));
    using value_type = std::decay_t<decltype(*std::declval<Inner>())>;
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = NonNullView::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        iterator(Inner it, Inner end) : it_(it), end_(end) { Skip(); }
        reference operator*() const { return *it_; }
        iterator& operator++() { ++it_; Skip(); return *this; }
        iterator operator++(int) { iterator t = *this; ++*this; return t; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
    private:
        void Skip() { while (it_ != end_ && IsNone(*it_)) ++it_; }
        Inner it_, end_;
    };
    explicit NonNullView(const Seq& seq) : seq_(&seq) {}
    iterator begin() const { return iterator(std::begin(*seq_), std::end(*seq_)); }
    iterator end() const { return iterator(std::end(*seq_), std::end(*seq_)); }
private:
    const Seq* seq_;
};

}  // namespace toolkit_detail

class Extensions {
public:
    // --- component lookups: the component of that kind on the argument's own object, or none.
    template <class R = ::DecorItem, class A> static R* DecItem(const A* dgc) { return toolkit_detail::Sibling<R>(dgc); }
    template <class R = ::DrawableItem, class A> static R* DrawableItem(const A* dgc) { return toolkit_detail::Sibling<R>(dgc); }
    template <class R = ::Chargeable, class A> static R* Chargeable(const A* dgc) { return toolkit_detail::Sibling<R>(dgc); }
    template <class R = ::DecorItem, class A> static R* DecorItem(const A* trans) { return toolkit_detail::Sibling<R>(trans); }

    // --- list utilities (random numbers from the engine's shared generator).

    // A new list in random order; the argument keeps its order.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& _List) {
        std::vector<T> out(_List);
        const int count = static_cast<int>(out.size());
        for (int i = 0; i < count; ++i) {
            const int j = dressup::Random::Range(i, count);
            std::swap(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(j)]);
        }
        return out;
    }
    template <class Seq>
    static auto Shuffle(const Seq& _List) {
        using T = std::decay_t<decltype(*std::begin(_List))>;
        return Shuffle(std::vector<T>(std::begin(_List), std::end(_List)));
    }

    // The elements of `_List` that `_except` does not contain, in their order.
    template <class T>
    static std::vector<T> Except(const std::vector<T>& _List, const std::vector<T>& _except) {
        std::vector<T> out;
        for (const T& item : _List) {
            bool excluded = false;
            for (const T& e : _except)
                if (e == item) { excluded = true; break; }
            if (!excluded) out.push_back(item);
        }
        return out;
    }
    template <class T>
    static std::vector<T> Except(const std::vector<T>& _List, const T& _except) {
        std::vector<T> out;
        for (const T& item : _List)
            if (!(item == _except)) out.push_back(item);
        return out;
    }

    // A random element, or the element type's empty value for an empty sequence.
    template <class Seq>
    static auto RandomOne(const Seq& _List) {
        using T = std::decay_t<decltype(*std::begin(_List))>;
        const auto count = static_cast<int>(std::distance(std::begin(_List), std::end(_List)));
        if (count == 0) return T{};
        auto it = std::begin(_List);
        std::advance(it, dressup::Random::Range(0, count));
        return T(*it);
    }

    // The elements that are not none, lazily, as the view is walked (`_List` must outlive it).
    template <class Seq>
    static toolkit_detail::NonNullView<Seq> ClearNulls(const Seq& _List) { return toolkit_detail::NonNullView<Seq>(_List); }
    // A new list without the none elements; each one found is logged.
    template <class T>
    static std::vector<T> ClearNulls(const std::vector<T>& _List) {
        std::vector<T> out;
        for (const T& item : _List) {
            if (toolkit_detail::IsNone(item)) dressup::Log::Info("NULLL");
            else out.push_back(item);
        }
        return out;
    }

    // The last element; callers pass non-empty sequences.
    template <class Seq>
    static auto Last(const Seq& _List) {
        auto it = std::begin(_List);
        std::advance(it, std::distance(std::begin(_List), std::end(_List)) - 1);
        return *it;
    }

    // --- scene utilities.

    // The number after the first "(" of a name ("Item (12)" -> 12); the whole name when there is
    // no "("; 0 when that text is no number.
    static int GetNumberFromName(const std::string& _name);
    // A random number from min to max, both ends included.
    static float DoRandomValue(const dressup::Component* cur, float min, float max);
    // Strictly inside the main camera's viewport and in front of it.
    static bool IsVisible(const dressup::Transform* trans);
    // Adds `_sortingorder` to every sprite renderer of the object and its descendants.
    static void SetOrderInLayer(dressup::Transform* _Obj, int _sortingorder);
};
