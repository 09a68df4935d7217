#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Halvenir {

/// The bookkeeping of a pool. T is a handle that is false once its target is gone: a Ref or a shared_ptr.
template <class T>
class BaseObjectPool {
public:
    BaseObjectPool() = default;
    BaseObjectPool(const BaseObjectPool&) = delete;
    BaseObjectPool& operator=(const BaseObjectPool&) = delete;
    virtual ~BaseObjectPool() = default;

    /// Elements created since the last Clear. One that Release destroys still counts, so numbers are not used twice.
    int Count() const { return count; }
    int Active() const { return count - Inactive(); }
    int Inactive() const { return static_cast<int>(inactive.size()); }

    /// What has been handed out and not released, in the order of taking.
    const std::vector<T>& InUse() const { return inUse; }

    /// How many released elements are kept; 0 is no limit.
    int MaximumInactiveElements() const { return maximumInactiveElements; }
    void SetMaximumInactiveElements(int maximum) { maximumInactiveElements = maximum; }

    /// The element that was released last and still exists, or else a new one.
    T Get() {
        while (!inactive.empty() && !inactive.back()) {
            inactive.pop_back();
            --count;
        }
        if (inactive.empty()) Populate(1);
        T element = std::move(inactive.back());
        inactive.pop_back();
        inUse.push_back(element);
        OnObjectTaken(element);
        return element;
    }

    /// Ignores an element that is not in use.
    void Release(T element) {
        if (std::erase(inUse, element) == 0) return;
        const bool isKept = element && (maximumInactiveElements <= 0 || Inactive() < maximumInactiveElements);
        if (isKept) inactive.push_back(element);
        OnObjectReturned(element);
        if (!isKept) DestroyElement(element);
    }

    /// Creates elements until that many are ready.
    void Populate(int wanted) {
        while (Inactive() < wanted) {
            inactive.push_back(CreateElement());
            ++count;
        }
    }

    /// Destroys the inactive elements. Those in use can still be released.
    void Clear() {
        while (!inactive.empty()) {
            const T element = std::move(inactive.back());
            inactive.pop_back();
            DestroyElement(element);
        }
        count = 0;
    }

protected:
    virtual T CreateElement() = 0;

    /// The element may be gone already, here and in OnObjectReturned.
    virtual void DestroyElement(const T& element) = 0;
    virtual void OnObjectTaken(const T&) {}
    virtual void OnObjectReturned(const T&) {}

private:
    std::vector<T> inactive;
    std::vector<T> inUse;
    int count = 0;
    int maximumInactiveElements = 0;
};

/// A pool of plain objects, made and unmade by the functions that it is given.
template <class T>
class ObjectPool : public BaseObjectPool<std::shared_ptr<T>> {
public:
    using Element = std::shared_ptr<T>;
    using Action = std::function<void(const Element&)>;

    /// Without a creator, elements are default-constructed.
    explicit ObjectPool(std::function<Element()> creator = {}, Action destructor = {}, Action resetter = {},
                        int maximumInactiveElements = 0)
        : creator(std::move(creator)), destructor(std::move(destructor)), resetter(std::move(resetter)) {
        this->SetMaximumInactiveElements(maximumInactiveElements);
    }

private:
    Element CreateElement() override {
        if constexpr (std::default_initializable<T>) {
            if (!creator) return std::make_shared<T>();
        }
        return creator();
    }

    void DestroyElement(const Element& element) override {
        if (destructor) destructor(element);
    }

    void OnObjectReturned(const Element& element) override {
        if (resetter) resetter(element);
    }

    std::function<Element()> creator;
    Action destructor;
    Action resetter;
};

}  // namespace Halvenir
