// The Menu's screens are coroutines. Each screen's frame comes from its module's arena of 65,536 bytes and goes back
// in the reverse order, so a screen allocates nothing. A screen does nothing until it is awaited (or, at the top,
// resumed by the host); when it runs off its end it hands control to the screen that awaited it.
//
//     MenuScreen MainMenu::runSaves(u8 page)          // a member: the module is its first parameter
//     {
//         while (padCommand != kCancel)
//             co_await suspendUntilNextFrame();
//     }
//     co_await runSaves(0);                           // from another screen of the same module
#pragma once

#include "base/Types.h"

#include <concepts>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <utility>

namespace corvath {

class MenuModule;

/// Frames are taken from the front and given back from the back. The first 16 bytes of each block name the arena.
class MenuArena {
public:
    static constexpr size_t kSize = 65536;
    static constexpr size_t kBlockHeader = 16;

    MenuArena();

    /// Null when the block would not fit.
    void* take(size_t frameSize) noexcept;
    static void giveBack(void* frame, size_t frameSize) noexcept;

    size_t used() const { return used_; }

private:
    static size_t blockSize(size_t frameSize) { return (kBlockHeader + frameSize + 15) & ~size_t{15}; }

    std::unique_ptr<std::byte[]> bytes_;
    size_t used_ = 0;
};

/// Takes a frame from the module's arena, and makes the module fail when it is full.
void* takeScreenFrame(MenuModule& module, size_t frameSize) noexcept;

class [[nodiscard]] MenuScreen {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept { return self.promise().continuation; }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        /// Who goes on when the screen ends: the screen that awaits it, or nobody.
        std::coroutine_handle<> continuation = std::noop_coroutine();

        template <typename Module, typename... Arguments>
        requires std::derived_from<Module, MenuModule>
        static void* operator new(size_t frameSize, Module& module, Arguments&&...) noexcept
        {
            return takeScreenFrame(module, frameSize);
        }
        static void operator delete(void* frame, size_t frameSize) noexcept { MenuArena::giveBack(frame, frameSize); }
        /// The pair of the allocation above, which only a throwing promise would call: the core throws nothing.
        template <typename Module, typename... Arguments>
        requires std::derived_from<Module, MenuModule>
        static void operator delete(void*, Module&, Arguments&&...) noexcept {}
        static MenuScreen get_return_object_on_allocation_failure() { return MenuScreen(); }

        MenuScreen get_return_object() { return MenuScreen(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::abort(); }
    };

    MenuScreen() = default;
    MenuScreen(MenuScreen&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    MenuScreen& operator=(MenuScreen&& other) noexcept;
    ~MenuScreen();

    /// False for a screen whose frame did not fit.
    explicit operator bool() const { return static_cast<bool>(handle_); }
    /// It has run off its end.
    bool done() const { return !handle_ || handle_.done(); }
    /// For the host, which starts the top screen.
    void resume() const
    {
        if (!done())
            handle_.resume();
    }

    // Awaiting a screen runs it at once, and comes back when it has ended. A screen that did not fit ends at once.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit MenuScreen(Handle handle) : handle_(handle) {}

    Handle handle_{};
};

} // namespace corvath
