/*
 * Resolves host names on detached threads so that a caller waits only until its own deadline.
 * lookupHost gets a shared Pending from lookupFor, which keeps weak pointers to running lookups by
 * name in a map that is never destroyed. Each lookup's thread runs resolve, drops its map entry
 * and then publishes the result under the Pending's mutex, waking all waiters. A caller that gives
 * up leaves the thread running, and a later caller for the same name joins it while it is still
 * listed.
 */
#include "platform/hostlookup.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace {

// One lookup that runs; shared by its thread and everybody waiting for it.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    HostAddresses result;
};

// The lookups that run, by name. Deliberately never destroyed: a lookup given up
// may still end while the program ends.
struct Running {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<Pending>> byName;
};
Running& running() {
    static Running* const lookups = new Running;
    return *lookups;
}

HostAddresses resolve(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    HostAddresses result;
    result.error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result.error != 0) return result;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0,
                          NI_NUMERICHOST) == 0 &&
            !result.addresses.contains(QByteArray(text)))
            result.addresses.append(QByteArray(text));
    }
    ::freeaddrinfo(found);
    // getaddrinfo can succeed yet yield nothing getnameinfo renders, so an empty list is reported
    // as EAI_NONAME rather than error 0 with no address.
    if (result.addresses.isEmpty()) result.error = EAI_NONAME;
    return result;
}

// The lookup of name that runs, or a new one.
std::shared_ptr<Pending> lookupFor(const std::string& name) {
    Running& r = running();
    const std::lock_guard lock(r.mutex);
    // A weak pointer that no longer locks means no lookup of this name is held, so a new one
    // starts.
    if (std::shared_ptr<Pending> pending = r.byName[name].lock()) return pending;
    auto pending = std::make_shared<Pending>();
    try {
        std::thread([name, pending] {
            HostAddresses result = resolve(name);
            {
                Running& r = running();
                const std::lock_guard lock(r.mutex);
                const auto it = r.byName.find(name);
                // The pointer check leaves an entry that belongs to another lookup of the same
                // name in place.
                if (it != r.byName.end() && it->second.lock() == pending) r.byName.erase(it);
            }
            const std::lock_guard lock(pending->mutex);
            pending->result = std::move(result);
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error&) { // no thread to be had: the caller waits itself
        // Without a thread the lookup runs here, with no deadline, and is not entered in the map.
        pending->result = resolve(name);
        pending->finished = true;
        return pending;
    }
    r.byName[name] = pending;
    return pending;
}

} // namespace

HostAddresses lookupHost(const QByteArray& name, std::chrono::steady_clock::time_point deadline) {
    const std::shared_ptr<Pending> pending = lookupFor(name.toStdString());
    std::unique_lock lock(pending->mutex);
    // False only when the deadline passed before the thread finished.
    if (!pending->done.wait_until(lock, deadline, [&] { return pending->finished; })) {
        HostAddresses late;
        late.error = EAI_AGAIN;
        late.timedOut = true;
        return late;
    }
    return pending->result;
}

bool isNumericHost(const QByteArray& name) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    // AI_NUMERICHOST makes getaddrinfo refuse names instead of asking a name server.
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0) return false;
    ::freeaddrinfo(found);
    return true;
}
