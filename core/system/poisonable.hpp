#pragma once
// A value behind a mutex that becomes unusable ("poisoned") when its holder fails: an exception
// leaving while the lock is held may have left the value half-changed, so nobody uses it again.

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace quillbay {

template <class T>
class Poisonable {
  public:
    template <class... Args>
    explicit Poisonable(Args&&... args) : value_(std::forward<Args>(args)...) {}
    Poisonable(const Poisonable&) = delete;
    Poisonable& operator=(const Poisonable&) = delete;

    // Access to the value while the lock is held.
    class Guard {
      public:
        explicit Guard(Poisonable& owner)
            : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}
        Guard(Guard&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)),
              lock_(std::move(other.lock_)),
              exceptions_(other.exceptions_) {}
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
        }
        T& operator*() const { return owner_->value_; }
        T* operator->() const { return &owner_->value_; }
        // Lets the lock go before the guard's end; a failure after it poisons nothing.
        void release() {
            owner_ = nullptr;
            lock_.unlock();
        }

      private:
        Poisonable* owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_;
    };

    // The value, or nothing when an earlier holder failed.
    std::optional<Guard> lock() {
        Guard guard(*this);
        if (poisoned_) {
            guard.release();
            return std::nullopt;
        }
        return std::optional<Guard>(std::move(guard));
    }

  private:
    std::mutex mutex_;
    bool poisoned_ = false;  // written and read only under the mutex
    T value_;
};

}  // namespace quillbay
