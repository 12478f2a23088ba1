#pragma once

#include <QByteArray>

namespace vimble::devservice {

/// How the service misbehaves for one request, for tests of the client's failure handling.
struct Fault {
    enum class Kind {
        /// Answers with `status` and `body` in place of the service; the request is not handled.
        answer,
        /// Closes the connection without a byte of answer.
        drop,
        /// Keeps the answer back until the client gives up and hangs up.
        hold,
        /// Waits until the test opens the gates (`ServiceControl::openGates`), then serves the
        /// request as the service would: an answer that surely comes late.
        gate,
    };

    Kind kind = Kind::answer;
    int status = 200;
    QByteArray body;
    /// For drops and holds: whether the service handles the request before it misbehaves.
    bool handled = false;

    /// `status` with a short JSON message.
    static Fault withStatus(int status);
    /// 200 with `body` as a JSON answer.
    static Fault withBody(QByteArray body);
    static Fault dropped(bool handled);
    static Fault held(bool handled);
    static Fault gated();
};

} // namespace vimble::devservice
