/*
 * Maps each Token to its keychain account name; any other value reaches Q_UNREACHABLE.
 */
#include "Network/Token.h"

namespace vimble {

QString key(Token token)
{
    switch (token) {
    case Token::access:
        return QStringLiteral("access");
    case Token::refresh:
        return QStringLiteral("refresh");
    case Token::push:
        return QStringLiteral("push");
    }
    Q_UNREACHABLE();
}

} // namespace vimble
