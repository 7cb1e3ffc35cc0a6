// The scripts' view of the general download module: the manager (which the
// scripts may make themselves and then tick with Update), the scene component
// that wraps one, the agent helpers, the tasks and the event records. A
// script's user data crosses as the Lua value itself and comes back in the
// records and task snapshots; the positions of the helpers' ranged downloads
// are integers.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pool/pool_lua_values.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"
#include "platform/object/transform.h"
#include "update/framework/download_component.h"
#include "update/framework/download_manager.h"
#include "update/framework/download_module_bindings.h"
#include "update/framework/web_request_download_agent_helper.h"

namespace {

using engine::lua::Bind;
using engine::lua::LuaValue;
namespace ge = GameEngine;

// Nil becomes an empty any, the same value AddDownload uses by default, so passing nil and leaving
// the argument out have the same effect.
std::any FromScript(const LuaValue &value) { return value.IsNil() ? std::any{} : std::any(value); }

// The pointer form of any_cast gives null on a type mismatch instead of throwing. An empty any, or
// user data that C++ code stored as some other type, therefore reaches the script as nil.
LuaValue ToScript(const std::any &value) {
  const auto *script = std::any_cast<LuaValue>(&value);
  return script ? *script : LuaValue{};
}

// The eight AddDownload forms, tried in this order: a string third argument is
// the tag, an integer the priority, anything else the user data.
template <class O, class Target>
void AddDownloadForms(engine::lua::ClassBinder<O> &binder, Target target) {
  using S = const std::string &;
  // The order settles calls that fit several forms. ("a", "b", "ui", 5) fits both tag with
  // priority and tag with user data; the priority form comes first, so 5 is the priority. ("a",
  // "b", 5) likewise sets the priority. Moving a user data form ahead of these would swallow such
  // arguments.
  binder.Method("AddDownload", [target](O &o, S path, S uri) { return target(o).AddDownload(path, uri); })
      .Method("AddDownload", [target](O &o, S path, S uri, S tag) { return target(o).AddDownload(path, uri, tag); })
      .Method("AddDownload", [target](O &o, S path, S uri,
                                      int32_t priority) { return target(o).AddDownload(path, uri, {}, priority); })
      .Method("AddDownload", [target](O &o, S path, S uri, S tag,
                                      int32_t priority) { return target(o).AddDownload(path, uri, tag, priority); })
      .Method("AddDownload",
              [target](O &o, S path, S uri, S tag, LuaValue userData) {
                // The 0 is the manager's default priority, spelled out because the user data comes
                // after it in the parameter list.
                return target(o).AddDownload(path, uri, tag, 0, FromScript(userData));
              })
      .Method("AddDownload",
              [target](O &o, S path, S uri, int32_t priority, LuaValue userData) {
                return target(o).AddDownload(path, uri, {}, priority, FromScript(userData));
              })
      .Method("AddDownload",
              [target](O &o, S path, S uri, S tag, int32_t priority, LuaValue userData) {
                return target(o).AddDownload(path, uri, tag, priority, FromScript(userData));
              })
      .Method("AddDownload", [target](O &o, S path, S uri, LuaValue userData) {
        // This has to stay last: a LuaValue parameter takes a string or an integer as well, and
        // those belong to the tag and priority forms above.
        return target(o).AddDownload(path, uri, {}, 0, FromScript(userData));
      });
}

// What the manager and the component share: the counts, the two settings, the
// downloads and their snapshots.
template <class O, class Target>
void ManagerFace(engine::lua::ClassBinder<O> &binder, Target target) {
  // Each lambda calls target again when the script uses the member, so nothing here holds on to a
  // manager. That lets the component be bound before its manager exists, and repeats the check in
  // ManagerOf on every access. Paused, FlushSize and Timeout have setters; the counts and the
  // speed have getters only.
  binder
      .Property(
          "Paused", [target](O &o) { return target(o).Paused(); },
          [target](O &o, bool paused) { target(o).set_Paused(paused); })
      .Property("TotalAgentCount", [target](O &o) { return target(o).TotalAgentCount(); })
      .Property("FreeAgentCount", [target](O &o) { return target(o).FreeAgentCount(); })
      .Property("WorkingAgentCount", [target](O &o) { return target(o).WorkingAgentCount(); })
      .Property("WaitingTaskCount", [target](O &o) { return target(o).WaitingTaskCount(); })
      .Property(
          "FlushSize", [target](O &o) { return target(o).FlushSize(); },
          [target](O &o, int32_t size) { target(o).set_FlushSize(size); })
      .Property(
          "Timeout", [target](O &o) { return target(o).Timeout(); },
          [target](O &o, float seconds) { target(o).set_Timeout(seconds); })
      .Property("CurrentSpeed", [target](O &o) { return target(o).CurrentSpeed(); })
      .Method("RemoveDownload", [target](O &o, int32_t serialId) { return target(o).RemoveDownload(serialId); })
      .Method("RemoveDownloads", [target](O &o, const std::string &tag) { return target(o).RemoveDownloads(tag); })
      .Method("RemoveAllDownloads", [target](O &o) { return target(o).RemoveAllDownloads(); })
      .Method("GetDownloadInfo", [target](O &o, int32_t serialId) { return target(o).GetDownloadInfo(serialId); })
      .Method("GetDownloadInfos", [target](O &o, const std::string &tag) { return target(o).GetDownloadInfos(tag); })
      .Method("GetAllDownloadInfos", [target](O &o) { return target(o).GetAllDownloadInfos(); });
  AddDownloadForms(binder, target);
}

// The component's manager exists once the component has woken.
ge::DownloadManager &ManagerOf(ge::DownloadComponent &component) {
  ge::DownloadManager *manager = component.Manager();
  // Throwing here turns an early script call into an error instead of a null dereference. It
  // covers plain reads too, such as Paused or CurrentSpeed.
  if (!manager) throw std::runtime_error("the download component has not woken yet");
  return *manager;
}

// Binds what all four records have in common. EventId is readable on the class, for subscribing,
// and Id on an instance; both give the same number, since Id() returns EventId(). The lambdas
// return by value, so a path or URI the script keeps is its own copy and survives the clearing of
// the record.
template <class T>
void BindDownloadRecord(const char *name) {
  Bind<T>(name)
      .template Base<ge::GameEventArgs>()
      .StaticProperty("EventId", [] { return T::EventId(); })
      .Property("Id", [](T &e) { return e.Id(); })
      .Property("SerialId", [](T &e) { return e.SerialId(); })
      .Property("DownloadPath", [](T &e) { return e.DownloadPath(); })
      .Property("DownloadUri", [](T &e) { return e.DownloadUri(); })
      .Property("UserData", [](T &e) { return ToScript(e.UserData()); });
}

template <class T>
void BindLengthRecord(const char *name) {
  BindDownloadRecord<T>(name);
  // A second Bind with the same type and name adds to the class bound above. CurrentLength is kept
  // apart because the failure record has no such member, and the shared template would not compile
  // for it.
  Bind<T>(name).Property("CurrentLength", [](T &e) { return e.CurrentLength(); });
}

// Two families are bound here: the four records the manager raises about tasks, then the four a
// helper raises about its transfer. The helper records are based on IReference and expose no event
// id; scripts receive them through the helper's own events.
void BindRecords() {
  BindLengthRecord<ge::DownloadStartEventArgs>("GameEngine.DownloadStartEventArgs");
  BindLengthRecord<ge::DownloadUpdateEventArgs>("GameEngine.DownloadUpdateEventArgs");
  BindLengthRecord<ge::DownloadSuccessEventArgs>("GameEngine.DownloadSuccessEventArgs");
  BindDownloadRecord<ge::DownloadFailureEventArgs>("GameEngine.DownloadFailureEventArgs");
  Bind<ge::DownloadFailureEventArgs>("GameEngine.DownloadFailureEventArgs")
      .Property("ErrorMessage", [](ge::DownloadFailureEventArgs &e) { return e.ErrorMessage(); });

  using Bytes = ge::DownloadAgentHelperUpdateBytesEventArgs;
  Bind<Bytes>("GameEngine.DownloadAgentHelperUpdateBytesEventArgs")
      .Base<ge::IReference>()
      .Property("Offset", [](Bytes &e) { return e.Offset(); })
      .Property("Length", [](Bytes &e) { return e.Length(); })
      .Method("GetBytes", [](Bytes &e) {
        const auto bytes = e.GetBytes();
        // The explicit size keeps zero bytes inside the data, where a C string would stop at the
        // first one. The string is a copy, so the script may hold it after the record is reused.
        return std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
      });
  using Length = ge::DownloadAgentHelperUpdateLengthEventArgs;
  Bind<Length>("GameEngine.DownloadAgentHelperUpdateLengthEventArgs")
      .Base<ge::IReference>()
      .Property("DeltaLength", [](Length &e) { return e.DeltaLength(); });
  using Complete = ge::DownloadAgentHelperCompleteEventArgs;
  Bind<Complete>("GameEngine.DownloadAgentHelperCompleteEventArgs")
      .Base<ge::IReference>()
      .Property("Length", [](Complete &e) { return e.Length(); });
  using Error = ge::DownloadAgentHelperErrorEventArgs;
  Bind<Error>("GameEngine.DownloadAgentHelperErrorEventArgs")
      .Base<ge::IReference>()
      .Property("DeleteDownloading", [](Error &e) { return e.DeleteDownloading(); })
      .Property("ErrorMessage", [](Error &e) { return e.ErrorMessage(); });
}

void BindTasks() {
  using Status = ge::DownloadTaskStatus;
  engine::lua::BindEnum<Status>("GameEngine.DownloadManager.DownloadTaskStatus")
      .Value("Todo", Status::Todo)
      .Value("Doing", Status::Doing)
      .Value("Done", Status::Done)
      .Value("Error", Status::Error);
  using Task = ge::DownloadTask;
  // Tasks are read-only for scripts, as each property has just a getter. FlushSize and Timeout are
  // the task's own values, which can differ from the manager's current settings if those were
  // changed after the task was added.
  Bind<Task>("GameEngine.DownloadManager.DownloadTask")
      .Base<ge::TaskBase>()
      .Property("Status", [](Task &t) { return t.Status(); })
      .Property("DownloadPath", [](Task &t) { return t.DownloadPath(); })
      .Property("DownloadUri", [](Task &t) { return t.DownloadUri(); })
      .Property("FlushSize", [](Task &t) { return t.FlushSize(); })
      .Property("Timeout", [](Task &t) { return t.Timeout(); });
}

void BindHelpers() {
  using H = ge::DownloadAgentHelperBase;
  Bind<H>("GameEngine.DownloadAgentHelperBase")
      .Base<engine::Behaviour>()
      .StaticProperty("RangeNotSatisfiableErrorCode", [] { return H::RangeNotSatisfiableErrorCode; })
      .Event("DownloadAgentHelperUpdateBytes", &H::DownloadAgentHelperUpdateBytes)
      .Event("DownloadAgentHelperUpdateLength", &H::DownloadAgentHelperUpdateLength)
      .Event("DownloadAgentHelperComplete", &H::DownloadAgentHelperComplete)
      .Event("DownloadAgentHelperError", &H::DownloadAgentHelperError)
      // Tried from the longest form: an integer after the URI is a position.
      .Method(
          "Download",
          [](H &h, const std::string &uri, int64_t from, int64_t to, LuaValue userData) {
            // Download(uri, 100, 199) lands here with nil user data. Download(uri, 100, t) with a
            // table t does not fit, since t is no integer, and goes to the next form. With the
            // shorter form first, 199 would be taken as user data.
            h.Download(uri, from, to, FromScript(userData));
          },
          engine::lua::Defaults(LuaValue{}))
      .Method(
          "Download",
          [](H &h, const std::string &uri, int64_t from, LuaValue userData) {
            h.Download(uri, from, FromScript(userData));
          },
          engine::lua::Defaults(LuaValue{}))
      .Method(
          "Download", [](H &h, const std::string &uri, LuaValue userData) { h.Download(uri, FromScript(userData)); },
          engine::lua::Defaults(LuaValue{}))
      .Method("Reset", [](H &h) { h.Reset(); });
  // Adds no members of its own; scripts use it through the base helper's events and methods.
  Bind<ge::WebRequestDownloadAgentHelper>("GameEngine.WebRequestDownloadAgentHelper").Base<H>();
}

void BindManagerAndComponent() {
  using M = ge::DownloadManager;
  // Kept in a named variable because ManagerFace takes the binder by non-const reference, which a
  // temporary cannot bind to.
  auto manager = Bind<M>("GameEngine.DownloadManager");
  // A manager made by a script has no component behind it. The script must add a helper before
  // AddDownload, which throws without an agent, and must call Update itself.
  manager.Constructor<>()
      .Event("DownloadStart", &M::DownloadStart)
      .Event("DownloadUpdate", &M::DownloadUpdate)
      .Event("DownloadSuccess", &M::DownloadSuccess)
      .Event("DownloadFailure", &M::DownloadFailure)
      .Method("AddDownloadAgentHelper", &M::AddDownloadAgentHelper)
      .Method("RemoveDownloadAgentHelper", &M::RemoveDownloadAgentHelper)
      .Method("Update", &M::Update)
      .Method("Shutdown", &M::Shutdown);
  // The written return type matters: without it the lambda would return the manager by value, and
  // its counter cannot be copied.
  ManagerFace(manager, [](M &m) -> M & { return m; });

  using C = ge::DownloadComponent;
  auto component = Bind<C>("GameEngine.DownloadComponent");
  // The m_ properties are the component's own fields, read when it wakes. After that, m_Timeout
  // and m_FlushSize no longer reach the manager, while Timeout and FlushSize from ManagerFace set
  // it directly. The two helper methods are bound here and not in ManagerFace because they take an
  // index, where the manager's take the helper itself.
  component.Base<engine::Behaviour>()
      .Property("m_DownloadAgentHelperTypeName", &C::m_DownloadAgentHelperTypeName)
      .Property(
          "m_CustomDownloadAgentHelper", [](C &c) { return c.m_CustomDownloadAgentHelper.Get(); },
          [](C &c, ge::DownloadAgentHelperBase *helper) { c.m_CustomDownloadAgentHelper = helper; })
      .Property("m_DownloadAgentHelperCount", &C::m_DownloadAgentHelperCount)
      .Property("m_Timeout", &C::m_Timeout)
      .Property("m_FlushSize", &C::m_FlushSize)
      .Property(
          "m_InstanceRoot", [](C &c) { return c.m_InstanceRoot.Get(); },
          [](C &c, engine::Transform *root) { c.m_InstanceRoot = root; })
      .Method("AddDownloadAgentHelper", &C::AddDownloadAgentHelper)
      .Method("RemoveDownloadAgentHelper", &C::RemoveDownloadAgentHelper);
  // Unlike the fields above, which can be set before waking, these members all throw until then.
  ManagerFace(component, &ManagerOf);
}

}  // namespace

void BindDownloadModuleClasses() {
  // The records, tasks and helpers come first, so the types that the manager and component pass to
  // scripts are already bound when those two are.
  BindRecords();
  BindTasks();
  BindHelpers();
  BindManagerAndComponent();
}
