// A list held by reference: copying the holder shares the list, as records that hold lists do.
// Code that needs an independent list makes one with SharedList<T>::Fresh().
#pragma once

#include <memory>
#include <vector>

template <class T>
class SharedList {
public:
    SharedList() : items_(std::make_shared<std::vector<T>>()) {}
    static SharedList Fresh() { return SharedList(); }

    std::vector<T>& Items() { return *items_; }
    const std::vector<T>& Items() const { return *items_; }
    std::vector<T>* operator->() { return items_.get(); }
    const std::vector<T>* operator->() const { return items_.get(); }
    T& operator[](size_t i) { return (*items_)[i]; }
    const T& operator[](size_t i) const { return (*items_)[i]; }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }
    bool SharesWith(const SharedList& other) const { return items_ == other.items_; }
    // No other holder shares the list: it can be emptied and filled again without anyone seeing.
    bool Unshared() const { return items_ && items_.use_count() == 1; }

private:
    std::shared_ptr<std::vector<T>> items_;
};
