// The download event arguments as the scripts see them: the records the
// download component fires, which scripts may also acquire by name from the
// reference pool and fire themselves.
#include "platform/lua/lua_bind.h"
#include "update/framework/download_event_args.h"

namespace GameEngine {
namespace {

template <class T>
void BindLengthArgs(const char* name) {
  engine::lua::Bind<T>(name)
      .template Base<DownloadEventArgs>()
      .Property("CurrentLength", [](T& e) { return e.CurrentLength(); })
      .StaticProperty("EventId", [] { return T::EventId(); });
}

}  // namespace

void BindDownloadEventArgs() {
  engine::lua::Bind<DownloadEventArgs>("GameEngine.DownloadEventArgs")
      .Base<GameEventArgs>()
      .Property("SerialId", [](DownloadEventArgs& e) { return e.SerialId(); })
      .Property("DownloadPath", [](DownloadEventArgs& e) { return e.DownloadPath(); })
      .Property("DownloadUri", [](DownloadEventArgs& e) { return e.DownloadUri(); });
  BindLengthArgs<DownloadStartEventArgs>(DownloadStartEventArgs::kName);
  BindLengthArgs<DownloadUpdateEventArgs>(DownloadUpdateEventArgs::kName);
  BindLengthArgs<DownloadSuccessEventArgs>(DownloadSuccessEventArgs::kName);
  engine::lua::Bind<DownloadFailureEventArgs>("GameEngine.DownloadFailureEventArgs")
      .Base<DownloadEventArgs>()
      .Property("ErrorMessage", [](DownloadFailureEventArgs& e) { return e.ErrorMessage(); })
      .StaticProperty("EventId", [] { return DownloadFailureEventArgs::EventId(); });
}

}  // namespace GameEngine
