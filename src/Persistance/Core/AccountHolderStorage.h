/*
 * Reads and replaces the account holder's id, which may be absent.
 */
#pragma once

#include <QtGlobal>

#include <optional>

namespace vimble {

class AccountHolderStorage {
public:
    virtual ~AccountHolderStorage() = default;
    virtual std::optional<qint64> accountHolderId() const = 0;
    virtual void setAccountHolderId(std::optional<qint64> value) = 0;
};

} // namespace vimble
