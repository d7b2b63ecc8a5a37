// Tells any number of listeners, on the game thread, that something has changed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace corvath {

class FChangeEvent {
public:
    using FListener = std::function<void()>;
    /// A listener is called for as long as its handle is kept.
    using FHandle = std::shared_ptr<const FListener>;

    [[nodiscard]] FHandle Add(FListener listener)
    {
        std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
        const auto handle = std::make_shared<const FListener>(std::move(listener));
        listeners_.push_back(handle);
        return handle;
    }

    /// In the order of their adding. A listener may add and drop others.
    void Broadcast() const
    {
        for (const auto& entry : std::vector(listeners_)) {
            if (const FHandle listener = entry.lock())
                (*listener)();
        }
    }

private:
    std::vector<std::weak_ptr<const FListener>> listeners_;
};

} // namespace corvath
