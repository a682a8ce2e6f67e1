// The ID3v2 reader on the first bytes of a song file: fuzzed bytes.
#include "common/id3v2.h"
#include "fuzzinput.h"

#include <QBuffer>

namespace {
qint64 audioStart(const QByteArray& bytes) {
    QBuffer song;
    song.setData(bytes);
    FUZZ_CHECK(song.open(QIODevice::ReadOnly));
    const qint64 start = id3v2AudioStart(song);
    FUZZ_CHECK(song.pos() == start);
    return start;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint64 start = audioStart(bytes);
    FUZZ_CHECK(start >= 0 && start <= bytes.size());
    if (start == 0) return 0;
    FUZZ_CHECK(start >= 10 && bytes.startsWith("ID3"));
    // The tags passed over end where they say, and no tag follows them.
    FUZZ_CHECK(audioStart(bytes.left(start)) == start);
    FUZZ_CHECK(audioStart(bytes.mid(start)) == 0);
    return 0;
}
