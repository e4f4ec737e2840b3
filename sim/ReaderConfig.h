#pragma once
// How one simulated reader is set up: its number, model group and misbehaviour.

#include "helpers/ByteStr.h"

#include <cstdint>

namespace zel::sim {

// Which presence probe a reader answers: 88 only, 49 only, or both.
enum class Model { PingT, PingStd, Both };

// Misbehaviour of one reader, applied to every reply (or to a seeded random share of them).
struct Faults {
    uint32_t delayMs = 0;      // extra delay before the reply leaves
    bool silent = false;       // never answers
    int splitChunk = 0;        // > 0: the reply leaves in chunks of this many bytes...
    uint32_t splitGapMs = 0;   // ...with this gap between them
    uint32_t paceUs = 0;       // > 0: the reply leaves byte by byte this many microseconds
                               // apart, as a converter passes on the readers' line (1146)
    bool badChecksum = false;  // flips the checksum byte
    Bytes garbagePrefix{};     // bytes sent before the header
    Bytes extraSuffix{};       // bytes sent after the trailer
    int wrongCommand = -1;     // 0..255: the reply carries this command byte (checksum fixed up)
    int oversize = 0;          // extra payload bytes on F0/F1/35/F2 replies (length fixed up)
    int dropAfter = -1;        // >= 0: after this many reply bytes the connection is dropped
                               // (TCP: socket closed; pseudo-terminal: master closed)
    bool echo = false;         // answers with a copy of the request (a line that echoes)
    int wrongStore = -1;       // 0..63: a written block is stored with this byte changed, though
                               // the write is confirmed (a read-back then disagrees)
    bool stale = false;        // repeats its previous reply just before each reply
    int answersFor = -1;       // 1..255: also answers requests to this number, under its own
    int shortBlock = -1;       // 0..63: F0 replies carry only this many bytes of the block
    int shortScan = -1;        // 0..7: F2 replies carry only this many bytes of the scan block
    bool keepOld = false;      // after a renumbering, still answers at its old number too
    bool foreignFirst = false; // another reader's frame answering the same request comes first
    int twiceMs = -1;  // >= 0: each reply leaves a second time, this many ms after the first
    double rate = 1.0; // share of replies that get the faults above (seeded)
    uint32_t seed = 1;
    // Instead of the fields above, a faulty reply gets exactly one of: a wrong checksum, a split
    // into chunks of splitChunk bytes (at least 1) splitGapMs apart, or silence; picked at
    // random from the seed. With rate = 0.01 this is the soak test's mix.
    bool mixed = false;
    // Like mixed, from a wider set that a bus shows: a wrong checksum, a split, silence or a
    // reply after the limit (neither on a write), a stale repeat first, a dropped connection,
    // another reader's frame first, or a write stored with one byte changed.
    bool chaos = false;

    // Faults of the line between the tool and this reader, each drawn on its own for every
    // request from the same seed (whatever `rate` says), as a real bus shows them:
    double loss = 0;       // share of requests whose reply is lost on the line
    double corrupt = 0;    // share of replies with one bit flipped after the header: a
                           // checksum error, or a length field that no longer fits
    uint32_t jitterMs = 0; // each reply leaves up to this much later, evenly spread
    double noise = 0;      // share of replies with a burst of noise bytes just before them
    // The reply shares the line with the other readers at its number: where replies to one
    // request overlap in time, the receiver reads the wired AND of their bytes.
    bool collide = false;
};

struct ReaderConfig {
    int number = 1; // 1..255
    Model model = Model::Both;
    Faults faults;
};

} // namespace zel::sim
