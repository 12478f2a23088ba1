#pragma once

#include "Platform/Keychain/KeychainBackend.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace vimble {

/// What reading one keychain item found: its value, no item at all, or an item that could not be
/// read now (a locked keyring, an unlock prompt dismissed or left open, a broken connection). An
/// unreadable item is not an absent one: nothing may be forgotten or written over on its account.
template <typename T>
class KeychainRead {
public:
    /// A value that was read.
    KeychainRead(T value)
        : value_(std::move(value))
    {
    }

    static KeychainRead absent() { return KeychainRead(Failed { KeychainStatus::itemNotFound }); }
    /// `status` says why; item-not-found is no reason, so it reads as absent.
    static KeychainRead unreadable(qint32 status) { return KeychainRead(Failed { status }); }

    bool isPresent() const { return value_.has_value(); }
    bool isAbsent() const { return !value_ && status_ == KeychainStatus::itemNotFound; }
    bool isUnreadable() const { return !value_ && status_ != KeychainStatus::itemNotFound; }
    /// The keychain's status of the read.
    qint32 status() const { return status_; }

    explicit operator bool() const { return isPresent(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

    /// The same outcome, with `f` of the value when there is one.
    template <typename F>
    auto map(F&& f) const -> KeychainRead<std::invoke_result_t<F, const T&>>
    {
        using U = std::invoke_result_t<F, const T&>;
        if (value_)
            return KeychainRead<U>(std::forward<F>(f)(*value_));
        return KeychainRead<U>::unreadable(status_);
    }

    friend bool operator==(const KeychainRead&, const KeychainRead&) = default;
    friend bool operator==(const KeychainRead& read, const T& value) { return read.value_ && *read.value_ == value; }
    /// Whether there is no item: an unreadable one is not nothing.
    friend bool operator==(const KeychainRead& read, std::nullopt_t) { return read.isAbsent(); }

private:
    struct Failed {
        qint32 status;
    };
    explicit KeychainRead(Failed failed)
        : status_(failed.status)
    {
    }

    std::optional<T> value_;
    qint32 status_ = KeychainStatus::success;
};

} // namespace vimble
