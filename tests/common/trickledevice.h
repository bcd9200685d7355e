#pragma once
// A device that gives at most `chunk` bytes a read, as pipes and network file systems do:
// for readers that must not rely on getting whole blocks.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 chunk) : bytes_(std::move(bytes)), chunk_(chunk)
    {
        open(ReadOnly | Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min({maxSize, chunk_, bytes_.size() - pos()});
        std::memcpy(data, bytes_.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 chunk_;
};
