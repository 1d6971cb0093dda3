// Event<Args...>: a multicast channel.
//
// Handlers are called in subscription order over a snapshot: adding or removing during an
// invocation affects the next one. A handler is either a member function bound to an object
// (`Add(this, &GameController::DragGame_OnDropCorrect)`, removed by the same pair) or a callable,
// removed by the token Add returned. Invoking with no handler does nothing.
// Handlers bound to an engine object are skipped, and dropped from the channel, from the moment
// the object (or the component's object) is destroyed, even earlier in the same frame: a
// subscriber that forgot to remove itself never runs after its death.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace dressup {

template <class... Args>
class Event {
public:
    using Token = int;

    template <class C, class M>
    void Add(C* obj, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        Handler h;
        h.obj = obj;
        SetKey(h, method);
        if constexpr (std::is_base_of_v<Object, C>) h.life = static_cast<const Object*>(obj)->LifeCell();
        h.call = [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); };
        Mutable().push_back(std::move(h));
    }

    template <class C, class M>
    void Remove(C* obj, M method) {
        Handler probe;
        probe.obj = obj;
        SetKey(probe, method);
        auto& v = Mutable();
        // Like a delegate: removes the last matching subscription.
        for (auto it = v.rbegin(); it != v.rend(); ++it) {
            if (it->obj == probe.obj && it->keySize == probe.keySize &&
                std::memcmp(it->key, probe.key, probe.keySize) == 0) {
                v.erase(std::next(it).base());
                return;
            }
        }
    }

    Token Add(std::function<void(Args...)> fn) {
        Handler h;
        h.token = nextToken_++;
        h.call = std::move(fn);
        Token t = h.token;
        Mutable().push_back(std::move(h));
        return t;
    }
    // A callable whose life is tied to an engine object (skipped once the object is freed).
    Token Add(const Object& owner, std::function<void(Args...)> fn) {
        Token t = Add(std::move(fn));
        Mutable().back().life = owner.LifeCell();
        return t;
    }

    void Remove(Token token) {
        auto& v = Mutable();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->token == token) { v.erase(it); return; }
    }

    void Clear() { handlers_.reset(); }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    std::size_t size() const { return handlers_ ? handlers_->size() : 0; }

    void Invoke(Args... args) const {
        if (!handlers_ || handlers_->empty()) return;
        const std::shared_ptr<const List> snapshot = handlers_;  // copy-on-write keeps it intact
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (Dead(h)) {
                sawDead = true;
                continue;
            }
            h.call(args...);
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Handler {
        const void* obj = nullptr;
        unsigned char key[2 * sizeof(void*) + sizeof(void*)] = {};
        std::size_t keySize = 0;
        Token token = 0;
        std::shared_ptr<Object*> life;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Handler>;

    static bool Dead(const Handler& h) { return h.life && (!*h.life || (*h.life)->isDestroying()); }

    // Destruction cannot be undone, so a dead handler is removed for good.
    void DropDead() const {
        if (handlers_ && std::any_of(handlers_->begin(), handlers_->end(), Dead)) Mutable();
    }

    template <class M>
    static void SetKey(Handler& h, M method) {
        static_assert(sizeof(M) <= sizeof(h.key), "member function pointer larger than expected");
        std::memcpy(h.key, &method, sizeof(M));
        h.keySize = sizeof(M);
    }

    // The list to change: a fresh copy when an invocation may hold the current one. Handlers of
    // destroyed objects are dropped on the way, so a channel that is never invoked stays small.
    List& Mutable() const {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            auto fresh = std::make_shared<List>();
            fresh->reserve(handlers_->size() + 1);
            for (const Handler& h : *handlers_)
                if (!Dead(h)) fresh->push_back(h);
            handlers_ = std::move(fresh);
        } else {
            handlers_->erase(std::remove_if(handlers_->begin(), handlers_->end(), Dead), handlers_->end());
        }
        return *handlers_;
    }

    // Mutable: an invocation (const) drops dead handlers.
    mutable std::shared_ptr<List> handlers_;
    Token nextToken_ = 1;
};

}  // namespace dressup
