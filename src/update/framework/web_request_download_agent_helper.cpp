/*
 * Runs one HTTP download at a time and reports it through four events. The Download overloads
 * differ only in the Range header they give to Send, which starts the request with a
 * ReceiveHandler attached. Each chunk goes through that handler to ReceiveData, which raises the
 * bytes and length events, while Update watches for the end and raises complete or error.
 * Listeners may call Reset from inside these events.
 */
#include "update/framework/web_request_download_agent_helper.h"

#include <algorithm>
#include <cstring>

#include "platform/object/component_registry.h"

namespace GameEngine {

void DownloadAgentHelperBase::RegisterType() {
  NOX_COMPONENT(DownloadAgentHelperBase, "GameEngine.DownloadAgentHelperBase", engine::Behaviour);
}
void WebRequestDownloadAgentHelper::RegisterType() {
  NOX_COMPONENT(WebRequestDownloadAgentHelper, "GameEngine.WebRequestDownloadAgentHelper", DownloadAgentHelperBase);
}

// Streams into the helper while it still exists; a helper destroyed mid-body
// stops the transfer.
class WebRequestDownloadAgentHelper::ReceiveHandler : public engine::DownloadHandler {
 public:
  explicit ReceiveHandler(WebRequestDownloadAgentHelper* owner)
      : engine::DownloadHandler(kCachedBytesLength), m_Owner(owner) {}
  bool ReceiveData(std::span<const std::byte> chunk) override {
    WebRequestDownloadAgentHelper* owner = m_Owner.Get();
    return owner && owner->ReceiveData(chunk);
  }

 private:
  engine::Handle<WebRequestDownloadAgentHelper> m_Owner;
};

void WebRequestDownloadAgentHelper::Download(const std::string& downloadUri, const std::any&) {
  Send(downloadUri, {});
}

void WebRequestDownloadAgentHelper::Download(const std::string& downloadUri, int64_t fromPosition, const std::any&) {
  // The open end asks for everything from that position on: 4096 gives "bytes=4096-".
  Send(downloadUri, "bytes=" + std::to_string(fromPosition) + "-");
}

void WebRequestDownloadAgentHelper::Download(const std::string& downloadUri, int64_t fromPosition, int64_t toPosition,
                                             const std::any&) {
  // Both ends of an HTTP range are inclusive, so 0 and 99 ask for 100 bytes.
  Send(downloadUri, "bytes=" + std::to_string(fromPosition) + "-" + std::to_string(toPosition));
}

void WebRequestDownloadAgentHelper::Send(const std::string& downloadUri, std::string range) {
  // Each of the four events needs a listener before anything starts; otherwise the call returns
  // silently and leaves a running request untouched.
  if (DownloadAgentHelperUpdateBytes.empty() || DownloadAgentHelperUpdateLength.empty() ||
      DownloadAgentHelperComplete.empty() || DownloadAgentHelperError.empty()) {
    return;
  }
  Reset();
  m_WebRequest = engine::HttpRequest::Get(downloadUri);
  m_WebRequest->set_download_handler(std::make_unique<ReceiveHandler>(this));
  if (!range.empty()) m_WebRequest->SetRequestHeader("Range", std::move(range));
  if (!m_CaBundle.empty()) m_WebRequest->set_ca_bundle(m_CaBundle);
  m_WebRequest->SendWebRequest();
}

bool WebRequestDownloadAgentHelper::ReceiveData(std::span<const std::byte> chunk) {
  if (!m_WebRequest) return false;
  const size_t length = std::min(chunk.size(), m_CachedBytes.size());
  // An empty chunk raises no events but lets the transfer go on.
  if (length == 0) return true;
  std::memcpy(m_CachedBytes.data(), chunk.data(), length);
  const auto count = static_cast<int32_t>(length);
  m_Receiving = true;
  DownloadAgentHelperUpdateBytes.Raise(
      this, DownloadAgentHelperUpdateBytesEventArgs::Create(std::span<const std::byte>(m_CachedBytes), 0, count));
  // The bytes listener may have called Reset, which empties m_WebRequest; the length event is then
  // skipped and the false answer below stops the transfer.
  if (m_WebRequest) DownloadAgentHelperUpdateLength.Raise(this, DownloadAgentHelperUpdateLengthEventArgs::Create(count));
  m_Receiving = false;
  return m_WebRequest != nullptr;
}

void WebRequestDownloadAgentHelper::Update() {
  m_RetiredRequest.reset();
  if (!m_WebRequest || !m_WebRequest->is_done()) return;
  // Neither branch drops the request, so a listener has to call Reset or start another download,
  // or the same event is raised again on the next frame.
  if (m_WebRequest->result() == engine::HttpResult::Success) {
    const auto length = static_cast<int64_t>(m_WebRequest->downloaded_bytes());
    DownloadAgentHelperComplete.Raise(this, DownloadAgentHelperCompleteEventArgs::Create(length));
  } else {
    // The server cannot serve the asked range, so resuming from the same position would fail
    // again.
    const bool deleteDownloading = m_WebRequest->response_code() == RangeNotSatisfiableErrorCode;
    DownloadAgentHelperError.Raise(
        this, DownloadAgentHelperErrorEventArgs::Create(deleteDownloading, m_WebRequest->error()));
  }
}

void WebRequestDownloadAgentHelper::Reset() {
  if (m_Receiving) {
    // The move also empties m_WebRequest, which ReceiveData takes as the sign to stop.
    m_RetiredRequest = std::move(m_WebRequest);
  } else if (m_WebRequest) {
    m_WebRequest->Abort();
    m_WebRequest.reset();
  }
  m_CachedBytes.fill(std::byte{0});
}

void WebRequestDownloadAgentHelper::OnDestroy() { Reset(); }

}  // namespace GameEngine
