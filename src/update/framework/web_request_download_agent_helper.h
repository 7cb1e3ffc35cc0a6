// The helper in use: one platform HTTP request at a time, its body streamed
// through a shared 4096-byte buffer, its end read each frame.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/http_request.h"
#include "update/framework/download_agent_helper_base.h"

namespace GameEngine {

class WebRequestDownloadAgentHelper : public DownloadAgentHelperBase {
 public:
  static void RegisterType();
  static constexpr std::size_t kCachedBytesLength = 4096;

  using DownloadAgentHelperBase::Download;
  void Download(const std::string& downloadUri, const std::any& userData) override;
  void Download(const std::string& downloadUri, int64_t fromPosition, const std::any& userData) override;
  void Download(const std::string& downloadUri, int64_t fromPosition, int64_t toPosition,
                const std::any& userData) override;
  void Reset() override;

  // Trust this CA bundle for https instead of the system's store.
  void set_ca_bundle(std::string path) { m_CaBundle = std::move(path); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  class ReceiveHandler;

  void Send(const std::string& downloadUri, std::string range);
  // Called by the receive handler for each chunk.
  bool ReceiveData(std::span<const std::byte> chunk);

  std::array<std::byte, kCachedBytesLength> m_CachedBytes{};
  std::unique_ptr<engine::HttpRequest> m_WebRequest;
  // A request reset from inside its own receive callback cannot be freed
  // there; it waits here until the next frame.
  std::unique_ptr<engine::HttpRequest> m_RetiredRequest;
  bool m_Receiving = false;
  std::string m_CaBundle;
};

}  // namespace GameEngine
