// The outcome of one HTTP transfer, as callers of the request layer see it.
#pragma once

namespace engine {

enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,      // no answer, a broken or timed-out transfer, refused TLS, abort
  ProtocolError,        // the server answered with a status of 400 or more
  DataProcessingError,  // the download handler refused or failed to keep the data
};

const char* HttpResultName(HttpResult result);

}  // namespace engine
