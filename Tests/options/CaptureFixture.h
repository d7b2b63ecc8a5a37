// A key capture source that the tests feed by hand and that keeps every start and stop it was asked for.
#pragma once

#include "options/KeyCaptureSource.h"

#include <deque>
#include <utility>
#include <vector>

namespace corvath::test {

class FakeKeyCapture final : public KeyCaptureSource {
public:
    explicit FakeKeyCapture(CaptureDevice device = CaptureDevice::KeyboardAndMouse) : device(device) {}

    void setCapture(bool on, bool allowChords) override
    {
        calls.emplace_back(on, allowChords);
        queue.clear();
    }
    std::optional<CapturedKey> nextCapturedKey() override
    {
        if (queue.empty())
            return std::nullopt;
        CapturedKey key = queue.front();
        queue.pop_front();
        return key;
    }
    CaptureDevice lastDevice() const override { return device; }
    ButtonIconStyle iconStyle() const override { return style; }

    CaptureDevice device;
    ButtonIconStyle style = ButtonIconStyle::Xbox;
    std::deque<CapturedKey> queue;
    /// On, and whether chords were allowed.
    std::vector<std::pair<bool, bool>> calls;
};

} // namespace corvath::test
