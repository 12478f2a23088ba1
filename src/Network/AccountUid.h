#pragma once

#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

class AccountHolderStorage;
class UserDeviceStoring;

/// Keeps the user id in the keychain in line with the account holder's id on the service, which
/// a nickname change moves: a session is restored with the stored one, and the service refuses a
/// stale one for good.
///
/// `changed` is the answer of the change itself: its id is stored, and one the keychain refuses
/// is kept in memory (`UserDeviceStoring::unsavedUid`). Any other answer may have been on its way
/// since before the change, so it stores only that kept id, when it carries it again. False when
/// the keychain refused the write.
bool keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder,
                    bool changed = false);

} // namespace vimble
