#include "common/id3v2.h"

#include <QByteArray>
#include <QIODevice>

namespace {
constexpr qint64 kHeaderSize = 10;
constexpr qint64 kFooterSize = 10;
constexpr char kFooterFlag = 0x10;

// The end of the tag whose header begins at offset at, or -1 when no tag (or a
// damaged one, or one longer than the song) begins there.
qint64 tagEnd(QIODevice& song, qint64 at, qint64 songSize) {
    if (songSize - at < kHeaderSize || !song.seek(at)) return -1;
    const QByteArray h = song.read(kHeaderSize);
    if (h.size() != kHeaderSize || !h.startsWith("ID3")) return -1;
    if (quint8(h[3]) == 0xFF || quint8(h[4]) == 0xFF) return -1;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (quint8(h[i]) >= 0x80) return -1;
        size = (size << 7) | quint8(h[i]);
    }
    const bool footer = quint8(h[3]) >= 4 && (h[5] & kFooterFlag);
    const qint64 end = at + kHeaderSize + size + (footer ? kFooterSize : 0);
    return end <= songSize ? end : -1;
}
} // namespace

qint64 id3v2AudioStart(QIODevice& song) {
    if (song.isSequential()) return 0;
    const qint64 songSize = song.size();
    qint64 start = 0;
    for (qint64 end; (end = tagEnd(song, start, songSize)) >= 0;)
        start = end;
    song.seek(start);
    return start;
}
