// The soft keyboard's height, read from the platform's window chain: the
// keyboard dialog's own height, plus the display's, less what the player's
// view still shows.
#include "core/util/util.h"
#include "platform/java/java_registry.h"
#include "platform/java/player_activity.h"
#include "platform/ui/screen.h"

namespace {

using engine::java::JavaObject;
using engine::java::JavaType;
using engine::java::JavaValue;

// A value of another kind answers null instead of throwing, as get_if only yields a matching
// alternative.
std::shared_ptr<JavaObject> AsObject(const JavaValue& value) {
  const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&value);
  return object ? *object : nullptr;
}

// A null receiver answers null, so nested calls stop quietly at the first missing link.
std::shared_ptr<JavaObject> CallObject(const std::shared_ptr<JavaObject>& on, std::string_view method) {
  return on ? AsObject(on->Call(method, JavaType::Object, {})) : nullptr;
}

int32_t CallInt(JavaObject& on, std::string_view method) {
  const JavaValue value = on.Call(method, JavaType::Int, {});
  const auto* number = std::get_if<int32_t>(&value);
  return number ? *number : 0;
}

}  // namespace

bool Util::InitKeyboard() {
  // Once found, the view is reused by later calls; until then each call looks up the activity and
  // player again.
  if (s_playerView) return true;
  const auto activity =
      AsObject(engine::java::JavaRegistry::FindClass(engine::java::kPlayerClassName)->GetStatic("currentActivity"));
  s_player = activity ? AsObject(activity->Get(engine::java::kPlayerObjectField)) : nullptr;
  if (s_player) s_playerView = CallObject(s_player, "getView");
  return s_player && s_playerView;
}

int32_t Util::GetKeyboardHeight() {
  if (!InitKeyboard()) return 0;
  const auto dialog = AsObject(s_player->Get(engine::java::kSoftInputDialogField));
  if (!dialog) return 0;
  const auto decor = CallObject(CallObject(dialog, "getWindow"), "getDecorView");
  const int32_t a = decor ? CallInt(*decor, "getHeight") : 0;
  const auto rect = engine::java::JavaRegistry::FindClass("android.graphics.Rect")->New();
  // The call fills this same Java object with the visible area, so its height may only be read
  // afterwards.
  const JavaValue frame[] = {rect};
  s_playerView->Call("getWindowVisibleDisplayFrame", JavaType::Void, frame);
  const int32_t s = engine::Screen::height();
  const int32_t b = CallInt(*rect, "height");
  // With a dialog 100 high, a screen of 2000 and 1300 still visible, this gives 800. A dialog
  // without a decor view adds 0.
  return a + s - b;
}
