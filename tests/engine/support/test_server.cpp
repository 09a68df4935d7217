/*
 * Runs a local HTTP or HTTPS server that gives prepared replies and records the requests it gets.
 * A request goes from the server's own threads to Answer, which looks up the handler for its path
 * and delivers the reply whole, in pieces, broken off or not at all. The handlers, the recorded
 * requests and the ending flag are shared with the test's thread under one mutex. Replies that
 * hang wait for the ending flag, which the destructor sets before it stops the server.
 */
#include "engine/support/test_server.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fmt/core.h>
#include <httplib.h>
#include <openssl/x509.h>

namespace {

constexpr const char* Host = "127.0.0.1";
constexpr std::size_t TricklePieces = 10;
constexpr long CertificateSeconds = 3600;

// The certificate names itself as issuer and is signed with its own key, so a client that checks
// against known authorities refuses it.
std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(Host), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // Valid from an hour ago to an hour ahead, so a small difference between clocks does not
    // matter.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -CertificateSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), CertificateSeconds);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace

struct TestServer::Implementation {
    void Answer(const httplib::Request& received, httplib::Response& response) {
        const Reply reply = ReplyTo({received.method,
                                     received.path,
                                     {received.params.begin(), received.params.end()},
                                     {received.headers.begin(), received.headers.end()},
                                     received.body});
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        if (reply.delivery == Delivery::Never) {
            // Keeps the server's thread here until the test server goes away, so the client sees
            // no answer in the meantime.
            WaitForTheEnd();
        } else if (reply.delivery == Delivery::Whole) {
            response.set_content(reply.body, reply.contentType);
        } else {
            // Announces the full length of the body, even if less will be sent. The reply is
            // copied into the callback because that runs after this method has returned.
            response.set_content_provider(reply.body.size(), reply.contentType,
                                          [this, reply](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return SendPiece(reply, offset, sink);
                                          });
        }
    }

    Reply ReplyTo(const Request& request) {
        std::unique_lock lock(mutex);
        requests.push_back(request);
        // An unknown path puts an empty handler into the map, which then gives a 404. The handler
        // is copied, so replacing it meanwhile does no harm.
        const auto handler = handlers[request.path];
        // Unlocked before the call, so that a handler may take its time or use the server's own
        // methods without a deadlock.
        lock.unlock();
        return handler ? handler(request) : Reply{.status = 404};
    }

    bool SendPiece(const Reply& reply, std::size_t offset, httplib::DataSink& sink) {
        const std::string_view body = reply.body;
        if (reply.delivery == Delivery::Trickle) {
            std::this_thread::sleep_for(reply.pause);
            // Rounded up, so a short body still moves on: 25 bytes go in pieces of 3, the ninth
            // holding the last byte. The offset is what has been sent so far.
            const std::string_view piece = body.substr(offset, (body.size() + TricklePieces - 1) / TricklePieces);
            return sink.write(piece.data(), piece.size());
        }
        // Sends half of the announced length. Returning false then ends the connection, at once
        // or, for a stall, when the server is going away.
        sink.write(body.data(), body.size() / 2);
        if (reply.delivery == Delivery::StallMidway) WaitForTheEnd();
        return false;
    }

    void WaitForTheEnd() {
        std::unique_lock lock(mutex);
        // The flag is checked under the lock, so a wait that begins after the notification returns
        // at once.
        ended.wait(lock, [this] { return isEnding; });
    }

    std::unique_ptr<httplib::Server> server;
    std::string origin;
    std::thread listener;

    std::mutex mutex;
    std::condition_variable ended;
    bool isEnding = false;
    std::map<std::string, std::function<Reply(const Request&)>> handlers;
    std::vector<Request> requests;
};

TestServer::TestServer(Security security) : implementation(std::make_unique<Implementation>()) {
    // Keeps clients that honour this variable from sending local requests through a proxy.
    setenv("no_proxy", Host, 1);
    Implementation& self = *implementation;
    const bool isSecure = security == Security::SelfSignedCertificate;
    self.server = isSecure ? MakeSelfSignedServer() : std::make_unique<httplib::Server>();
    // Bound to the implementation, whose address stays the same for as long as the server lives.
    const httplib::Server::Handler answer = std::bind_front(&Implementation::Answer, &self);
    self.server->Get(".*", answer).Post(".*", answer).Put(".*", answer).Delete(".*", answer);
    // The system picks a free port. Binding comes before the thread starts, so the origin is known
    // and the port taken by then.
    self.origin = fmt::format("{}://{}:{}", isSecure ? "https" : "http", Host, self.server->bind_to_any_port(Host));
    self.listener = std::thread([&self] { self.server->listen_after_bind(); });
    // A server that is not running yet would miss being stopped.
    while (!self.server->is_running()) std::this_thread::yield();
}

TestServer::~TestServer() {
    {
        const std::lock_guard lock(implementation->mutex);
        // Must happen before the stop. Replies that wait for the end would otherwise hold their
        // threads, and the join below would not return.
        implementation->isEnding = true;
    }
    implementation->ended.notify_all();
    implementation->server->stop();
    implementation->listener.join();
}

void TestServer::On(const std::string& path, Reply reply) {
    // The same reply is copied out for each request to the path.
    OnRequest(path, [reply = std::move(reply)](const Request&) { return reply; });
}

// Replaces an earlier handler of the path, and may be called while the server is answering.
void TestServer::OnRequest(const std::string& path, std::function<Reply(const Request&)> handler) {
    const std::lock_guard lock(implementation->mutex);
    implementation->handlers[path] = std::move(handler);
}

std::string TestServer::Url(std::string_view path) const {
    return implementation->origin + std::string(path);
}

// Gives a copy, since the server's threads may add to the list at any moment.
std::vector<TestServer::Request> TestServer::Requests() const {
    const std::lock_guard lock(implementation->mutex);
    return implementation->requests;
}
