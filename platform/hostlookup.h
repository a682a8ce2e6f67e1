#pragma once

#include <QByteArray>
#include <QList>
#include <chrono>

// The addresses of a host name, looked up with the system's resolver on a thread
// of its own, so that the caller waits no longer than it chooses: a name server that
// does not answer holds the resolver for its own time-outs (5 s per server and try
// by default), not the caller. A lookup given up keeps running to its end in the
// background; the next caller asking for the same name meanwhile waits for that one
// instead of starting another.
struct HostAddresses {
    QList<QByteArray> addresses; // numeric, in the resolver's order
    int error = 0;               // the resolver's error (EAI_...), 0 when it found some
    bool timedOut = false;       // the deadline passed before the resolver answered
};

HostAddresses lookupHost(const QByteArray& name, std::chrono::steady_clock::time_point deadline);

// Whether name is already an address (IPv4 or IPv6), which needs no lookup.
bool isNumericHost(const QByteArray& name);
