#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Real MP3 files for tests: a tone per song made by sox, encoded by lame with an
// ID3v1 tag. Song n (from 1) has the title "Song n", the artist "Artist n", the
// album "Album", the year "2008" and the comment "test n"; its playlist title is
// "Artist n - Song n". The same arguments make the same bytes.
struct TestSongs {
    QStringList paths;
    QStringList titles;
    QString playlist; // an extended M3U listing them, CR LF line ends
};

// How a song is encoded, as players' files are: 44.1 kHz at kbits kbit/s, with a
// cover picture (a JPEG of noise, about coverBytes bytes) in an ID3v2 tag at the
// start of the file; coverBytes 0: no ID3v2 tag.
struct SongEncoding {
    int kbits = 128;
    qsizetype coverBytes = 0;
};

// True when sox and lame are installed.
bool canMakeSongs();
// Makes count songs of the given length in folder: song n as encodings[(n - 1) %
// size], or without encodings at 22.05 kHz and 64 kbit/s. Empty paths when a tool
// is missing or fails.
TestSongs makeSongs(const QString& folder, int count, int seconds = 2,
                    const QList<SongEncoding>& encodings = {});
