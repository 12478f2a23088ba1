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
/// `changed` is the answer of the change itself: its id is stored, or kept in memory while the
/// keychain refuses it, so that a restore in this run uses it and the keychain takes it once it
/// opens. Any other answer carrying the account holder brings a stored id that differs in line
/// too, as after a run whose change the keychain never took; but only when its record of the
/// holder is the newest this run has seen, since an answer may have been on its way since before
/// a change. The keychain's status of the write; success when there was none.
qint32 keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder,
                    bool changed = false);

} // namespace vimble
