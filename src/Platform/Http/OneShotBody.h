#pragma once

#include <QByteArray>
#include <QIODevice>

namespace vimble {

/// A request body that can be read only once. The network layer sends a request again on its own
/// when its connection closes before an answer, which is harmless for a read but may make the
/// server apply a write twice; with this body it fails the request instead.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray data, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 position_ = 0;
};

} // namespace vimble
