#pragma once

#include <QtGlobal>

class QIODevice;

// ID3 version 2 tags at the start of a song file: a 10-byte header ("ID3", two
// version bytes below 0xFF, a flags byte, the size of what follows the header as
// four 7-bit bytes), the tag, and in version 2.4 and later a 10-byte footer when
// flag 0x10 is set. A tag that follows right after another is passed over too.
//
// Returns the offset of the first byte after them: the first audio byte. 0 when
// the song does not begin with a tag, when the header is damaged (a version byte
// 0xFF, a size byte of 0x80 or more), or when the tag claims more bytes than the
// song holds. The song is left at the returned offset; one that has no random
// access (a pipe) is not read, and 0 is returned.
qint64 id3v2AudioStart(QIODevice& song);
