// A callback list: any number of handlers, called in the order they were attached. Calling does not
// allocate, and handlers may attach or clear handlers while they run (the change applies to the next call).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        auto next = handlers_ ? std::make_shared<std::vector<Handler>>(*handlers_)
                              : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }
    void Clear() { handlers_.reset(); }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    size_t size() const { return handlers_ ? handlers_->size() : 0; }

    void operator()(Args... args) const {
        // Holding the list keeps it alive even if a handler replaces it.
        const std::shared_ptr<const std::vector<Handler>> running = handlers_;
        if (!running) {
            return;
        }
        for (const Handler& handler : *running) {
            handler(args...);
        }
    }

private:
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace engine
