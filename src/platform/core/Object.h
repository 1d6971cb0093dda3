// Base of everything a Ref can point at (scene objects, transforms, components).
// Each object owns a small shared cell that points back at it; the cell is cleared when the
// object is freed, which is how every Ref learns that its target is gone.
#pragma once

#include <memory>
#include <string>

namespace dressup {

class Object {
public:
    Object() : cell_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *cell_ = nullptr; }

    // One line naming the object for log lines ("Canvas/Panel (UIButton)").
    virtual std::string DescribeForLog() const = 0;

    // True once the object (or what it belongs to) is being destroyed: it gets no more calls.
    virtual bool isDestroying() const { return false; }

    // Shared with every Ref to this object; reads null once the object is freed.
    const std::shared_ptr<Object*>& LifeCell() const { return cell_; }

private:
    std::shared_ptr<Object*> cell_;
};

}  // namespace dressup
