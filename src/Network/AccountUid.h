#pragma once

#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

class AccountHolderStorage;
class UserDeviceStoring;

/// Keeps the user id in the keychain in line with the account holder's id on the service, which
/// a nickname change moves: a session is restored with the stored one, and the service refuses a
/// stale one for good. Whenever an answer carries the account holder whose id differs from the
/// stored one, or whose stored id cannot be read now, it is written. False when the keychain
/// refused the write.
bool keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder);

} // namespace vimble
