/*
 * Builds MP3 test files by having sox synthesize one mono sine WAV per song and lame encode it
 * with tags, optionally embedding a noise JPEG cover from writeCover. makeSongs gathers the paths,
 * the "Artist - Title" strings and an extended M3U text as it goes. It writes the playlist only
 * after every song succeeds, and returns an empty TestSongs if any step fails.
 */
#include "tests/support/songfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

namespace {
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A timeout, crash or nonzero exit code all count as failure.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A JPEG of noise of about the given size: noise packs to about 0.97 bytes a pixel.
bool writeCover(const QString& path, qsizetype bytes) {
    // For 97000 bytes the side is about sqrt(100000), so 316 pixels; it is never below 8.
    const int side = qMax(8, int(std::sqrt(double(bytes) / 0.97)));
    QImage image(side, side, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int i = 0; i < side; ++i) {
            // A linear congruential generator with the fixed seed 12345 makes equal sizes give
            // identical images; its top 24 bits become RGB with opaque alpha.
            x = x * 1664525u + 1013904223u;
            line[i] = 0xFF000000u | (x >> 8);
        }
    }
    return image.save(path, "JPG", 92);
}
} // namespace

bool canMakeSongs() {
    return !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty();
}

TestSongs makeSongs(const QString& folder, int count, int seconds,
                    const QList<SongEncoding>& encodings) {
    TestSongs songs;
    if (!canMakeSongs()) return songs;
    const QDir dir(folder);
    QByteArray m3u = "#EXTM3U\r\n";
    for (int n = 1; n <= count; ++n) {
        const QString wav = dir.filePath(QStringLiteral("song%1.wav").arg(n));
        const QString mp3 = dir.filePath(QStringLiteral("song%1.mp3").arg(n));
        const QString cover = dir.filePath(QStringLiteral("cover%1.jpg").arg(n));
        // Encodings cycle: with two entries, song 3 uses entry 0.
        const SongEncoding encoding =
            encodings.isEmpty() ? SongEncoding{64, 0} : encodings.at((n - 1) % encodings.size());
        const QString rate =
            encodings.isEmpty() ? QStringLiteral("22050") : QStringLiteral("44100");
        // Song 1 gets 260 Hz and song 2 gets 300 Hz, so every song differs.
        const QString tone = QString::number(220 + 40 * n);
        // -R: no random dither, so that the same song comes out the same.
        if (!run(QStringLiteral("sox"), {"-R", "-n", "-r", rate, "-b", "16", "-c", "1", wav,
                                         "synth", QString::number(seconds), "sine", tone}))
            return {};
        const QString title = QStringLiteral("Song %1").arg(n);
        const QString artist = QStringLiteral("Artist %1").arg(n);
        QStringList tags{QStringLiteral("--id3v1-only")};
        if (encoding.coverBytes > 0) {
            if (!writeCover(cover, encoding.coverBytes)) return {};
            // Replaces the ID3v1-only flag, so lame writes an ID3v2 tag carrying the picture.
            tags = QStringList{"--ti", cover, "--add-id3v2"};
        }
        if (!run(QStringLiteral("lame"),
                 QStringList{"--quiet", "-b", QString::number(encoding.kbits), "--tt", title,
                             "--ta", artist, "--tl", "Album", "--ty", "2008", "--tc",
                             QStringLiteral("test %1").arg(n)} +
                     tags + QStringList{wav, mp3}))
            return {};
        QFile::remove(wav);
        QFile::remove(cover);
        songs.paths << mp3;
        songs.titles << artist + QStringLiteral(" - ") + title;
        m3u += "#EXTINF:" + QByteArray::number(seconds) + "," + songs.titles.last().toUtf8() +
               "\r\n" + mp3.toUtf8() + "\r\n";
    }
    songs.playlist = dir.filePath(QStringLiteral("songs.m3u"));
    QFile file(songs.playlist);
    // A failed open or short write returns empty, though the MP3 files stay on disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(m3u) != m3u.size()) return {};
    return songs;
}
