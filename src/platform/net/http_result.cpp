/*
 * Turns an outcome into fixed text for display; a value outside the enumeration matches no case
 * and falls through to "InProgress".
 */
#include "platform/net/http_result.h"

namespace engine {

const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

}  // namespace engine
