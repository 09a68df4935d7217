/*
 * Performs HTTP requests with libcurl, either on the calling thread or for a coroutine that checks
 * once a frame whether a background thread is done. Both ways lead to a Transfer, which sets up
 * one easy handle, drives it in a loop through a multi handle, and gathers the answer in memory or
 * in an atomic file. Errors of the transfer are recorded in the response, and recording one ends
 * the loop.
 */
#include "engine/platform/http.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <memory>

#include <curl/curl.h>
#include <fmt/core.h>
#include <strings.h>

#include "engine/platform/background.h"
#include "engine/platform/files.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Protocols = "http,https";
constexpr long MaxRedirects = 20;
// The longest wait before Run looks again at the stop token and the idle time.
constexpr int PollMilliseconds = 50;

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// libcurl sends these texts as they are, so a line break within one would start a further header
// line.
bool IsWellFormed(const HttpRequest& request) {
    return !HasLineBreak(request.method) && std::ranges::none_of(request.headers, [](const auto& header) {
        return HasLineBreak(header.first) || HasLineBreak(header.second);
    });
}

/// "Text/HTML; charset=utf-8" is "text/html".
std::string MediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    // The parameter is unsigned because isspace and tolower are undefined for negative values,
    // which a plain char may hold.
    std::erase_if(type, [](unsigned char c) { return std::isspace(c); });
    std::ranges::transform(type, type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

/// One request on its way, driven by the thread that calls Run.
class Transfer {
public:
    Transfer(const HttpRequest& request, const std::function<void(float)>& onProgress)
        : request(request), onProgress(onProgress) {
        Configure();
        ConfigureMethod();
        curl_multi_add_handle(multi, easy);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The easy handle leaves the multi handle before either is cleaned up. The header list goes
    // last, since libcurl does not copy it and the easy handle refers to it until then.
    ~Transfer() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    // To be called once, as it moves the response out. The loop also ends when a body callback
    // inside Advance has recorded an error.
    HttpResponse Run(const std::stop_token& stop) {
        while (response.error == HttpError::None) {
            if (stop.stop_requested()) {
                Fail(HttpError::Cancelled, "The request was cancelled.");
            } else if (Advance()) {
                break;
            } else if (HasStalled()) {
                Fail(HttpError::TimedOut, "The server stopped answering.");
            } else {
                curl_multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
            }
        }
        // Done after failures too, so that the status and headers that did arrive are reported.
        ReadHead();
        // The only commit: after any error the file is dropped and what stood under its name
        // stays. A successful answer without a body first creates the file here, and so saves an
        // empty one.
        if (response.error == HttpError::None && IsSaving() && !File().Commit()) FailToSave();
        return std::move(response);
    }

private:
    void Configure() {
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, Protocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, Protocols);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, request.decompress ? "" : nullptr);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        // Keeps libcurl from using signals for its timeouts, which would not suit a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText.data());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        // libcurl keeps this address for its callbacks, so the object must stay where it is.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        for (const auto& [name, value] : request.headers) {
            std::string line = name;
            line.append(": ").append(value);
            // The list takes a copy of the line, which is gone after this turn of the loop.
            headers = curl_slist_append(headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    void ConfigureMethod() {
        if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            // The size is given because the body may hold zero bytes, at which libcurl would
            // otherwise stop. The body itself is not copied and must stay alive during the
            // transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            // Setting the post fields has already made this a POST. For "PUT" only the method's
            // word is replaced, and the body is sent in the same way.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method == "POST" ? nullptr : request.method.c_str());
        }
    }

    /// Moves what can be moved without waiting, and says whether the transfer is over.
    bool Advance() {
        int count = 0;
        // Calls OnBody on this thread, so the response needs no lock.
        curl_multi_perform(multi, &count);
        const CURLMsg* ending = curl_multi_info_read(multi, &count);
        // A status such as 404 is no failure to libcurl: the error stays None, and the status
        // tells.
        if (ending && ending->data.result != CURLE_OK) {
            const CURLcode code = ending->data.result;
            Fail(code == CURLE_OPERATION_TIMEDOUT ? HttpError::TimedOut : HttpError::Transport,
                 errorText.front() != '\0' ? errorText.data() : curl_easy_strerror(code));
        }
        return ending != nullptr;
    }

    // Counts body bytes both ways and header bytes; any change restarts the clock. With an idle
    // timeout of 10 seconds, a byte every 9 seconds keeps the transfer alive, and 0 turns the
    // check off.
    bool HasStalled() {
        const curl_off_t moved = Info<curl_off_t>(CURLINFO_SIZE_DOWNLOAD_T) + Info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T) +
                                 Info<long>(CURLINFO_HEADER_SIZE);
        if (std::exchange(movedBytes, moved) != moved) lastMovement = Clock::now();
        return request.idleTimeout.count() > 0 && Clock::now() - lastMovement > request.idleTimeout;
    }

    static std::size_t OnBody(char* bytes, std::size_t, std::size_t count, void* transfer) {
        // The unnamed size is always 1 in libcurl, so the count is in bytes. Returning less than
        // the count makes libcurl abort the transfer.
        return static_cast<Transfer*>(transfer)->Receive({bytes, count}) ? count : 0;
    }

    bool Receive(std::string_view bytes) {
        // Must come first, because IsSaving below decides by this status.
        response.status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
        // Added before the check, so the chunk that crosses the limit is not kept: with a limit of
        // 100, 90 bytes and then 20 make 110, and the 20 are refused.
        receivedBytes += bytes.size();
        const auto length = Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        // An announced length that is too large is refused before a byte is kept.
        if (receivedBytes > Limit() || (length > 0 && static_cast<std::uint64_t>(length) > Limit())) {
            Fail(HttpError::TooLarge, fmt::format("The answer is larger than the {} bytes allowed.", Limit()));
        } else if (!IsSaving()) {
            response.body += bytes;
        } else if (!File().Append(bytes)) {
            FailToSave();
        }
        if (onProgress && length > 0 && response.IsSuccess()) {
            // The length announced is that of the data as sent, while the bytes received are
            // counted after decompression. 300 received of 200 announced would give 1.5, hence the
            // cap.
            onProgress(std::min(1.0f, static_cast<float>(receivedBytes) / static_cast<float>(length)));
        }
        return response.error == HttpError::None;
    }

    /// Decided at the first byte of the body, when the type is known.
    std::uint64_t Limit() {
        if (!limit) {
            const char* type = Info<char*>(CURLINFO_CONTENT_TYPE);
            limit = request.maxResponseSizeFor ? request.maxResponseSizeFor(MediaType(type ? type : ""))
                                               : request.maxResponseSize;
        }
        return *limit;
    }

    void ReadHead() {
        response.status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
        // The -1 picks the last request of a redirect chain, so headers of the earlier answers are
        // left out.
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(easy, CURLH_HEADER, -1, header));) {
            response.headers.emplace_back(header->name, header->value);
        }
        // libcurl names a target only for a redirect that it did not follow itself.
        if (const char* target = Info<char*>(CURLINFO_REDIRECT_URL)) response.redirectUrl = target;
    }

    // The body of an unsuccessful answer goes to memory even when a file was asked for, so an
    // error page never replaces the file.
    bool IsSaving() const { return !request.saveTo.empty() && response.HasSuccessStatus(); }

    // Created at first use, so a request that fails before its body leaves no trace on disk.
    AtomicFile& File() { return file ? *file : file.emplace(request.saveTo); }

    void FailToSave() {
        Fail(IsDiskFull(file->Error()) ? HttpError::DiskFull : HttpError::SaveFailed, file->Error().message());
    }

    /// Keeps the first cause.
    void Fail(HttpError error, std::string text) {
        // When Receive refuses a chunk, libcurl reports a write error afterwards, which is ignored
        // here in favour of the real reason.
        if (response.error == HttpError::None) {
            response.error = error;
            response.errorText = std::move(text);
        }
    }

    template <class T>
    T Info(CURLINFO what) const {
        // Stays zero or null where libcurl has no answer. T must be the very type that libcurl
        // writes for this item, as the compiler may not notice a mismatch.
        T value{};
        curl_easy_getinfo(easy, what, &value);
        return value;
    }

    // The request and the progress function are only referred to, so both must outlive the
    // transfer.
    const HttpRequest& request;
    const std::function<void(float)>& onProgress;
    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    HttpResponse response;
    std::optional<AtomicFile> file;
    std::uint64_t receivedBytes = 0;
    std::optional<std::uint64_t> limit;
    curl_off_t movedBytes = 0;
    Clock::time_point lastMovement = Clock::now();
};

/// A transfer on a background thread, which is cancelled when this goes.
class PendingResponse {
public:
    explicit PendingResponse(HttpRequest request) {
        // The thread shares ownership of the result, so it can still finish writing after this
        // object is gone.
        transfer = Background::Run([result = result, request = std::move(request)](const std::stop_token& stop) {
            result->response = FetchBlocking(request, stop);
            // Set after the response is written: whoever sees the flag may take the response
            // without a lock.
            result->isReady = true;
        });
    }

    // Only asks for the stop and does not wait for the thread.
    ~PendingResponse() { transfer.request_stop(); }

    bool IsReady() const { return result->isReady; }
    HttpResponse Take() { return std::move(result->response); }

private:
    struct Result {
        HttpResponse response;
        std::atomic<bool> isReady = false;
    };

    std::shared_ptr<Result> result = std::make_shared<Result>();
    // Starts without a stop state, as the constructor assigns the source that belongs to the
    // running task.
    std::stop_source transfer{std::nostopstate};
};

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Letter case is ignored, and among repeated headers the first wins.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return std::nullopt;
}

Task<HttpResponse> Fetch(HttpRequest request) {
    // Lives in the coroutine's frame, so destroying the suspended coroutine cancels the request.
    PendingResponse pending(std::move(request));
    do {
        co_await NextFrame();
    } while (!pending.IsReady());
    co_return pending.Take();
}

HttpResponse FetchBlocking(const HttpRequest& request, const std::stop_token& stop,
                           const std::function<void(float)>& onProgress) {
    // A static is initialised once even when several threads arrive together, so libcurl is set up
    // before any transfer uses it.
    [[maybe_unused]] static const CURLcode setUp = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (!IsWellFormed(request)) {
        HttpResponse refusal;
        refusal.error = HttpError::Transport;
        refusal.errorText = "A header or the method holds a line break.";
        return refusal;
    }
    return Transfer(request, onProgress).Run(stop);
}

}  // namespace engine
