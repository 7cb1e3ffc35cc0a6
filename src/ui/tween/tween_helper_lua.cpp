// The tween shortcuts for the scripts: `Orrin.UI.TweenHelper.DOMove(t, x, y,
// z, time)` and, on a transform, `transform:DoMove(x, y, z, time)`. Snapping
// and fade-out flags may be left out (false, and true for fade-out).
#include "platform/lua/lua_bind.h"
#include "ui/tween/tween_helper.h"
#include "ui/ui_bindings.h"

// Binds one family of tween calls twice: as statics on a helper table that take the transform as
// an argument, and as extensions called on the transform itself. The values in Defaults(...) stand
// in for the last arguments when a script leaves them out, so they have to follow the order of the
// bound function's final parameters; adding a parameter to such a function means revisiting its
// line here.
void BindTweenHelperClasses() {
  using engine::lua::Bind;
  using engine::lua::Defaults;
  using Orrin::UI::TweenHelper;
  using Orrin::UI::TweenHelperEx;
  // DOMove and DOScale carry no defaults, so a script passes every argument they take.
  // DOShakeScale fills up to three, the last of them the fade-out flag.
  Bind<TweenHelper>("Orrin.UI.TweenHelper")
      .Static("DOLocalMove", &TweenHelper::DOLocalMove, Defaults(false))
      .Static("DOMove", &TweenHelper::DOMove)
      .Static("DOLocalRotate", &TweenHelper::DOLocalRotate, Defaults(0))
      .Static("DORotate", &TweenHelper::DORotate, Defaults(0))
      .Static("DOScale", &TweenHelper::DOScale)
      .Static("DOShakeScale", &TweenHelper::DOShakeScale, Defaults(10, 90.0f, true))
      .Static("DOBlendableLocalRotateBy", &TweenHelper::DOBlendableLocalRotateBy, Defaults(0))
      .Static("DOBlendableLocalMoveBy", &TweenHelper::DOBlendableLocalMoveBy, Defaults(false))
      .Static("DOBlendableMoveBy", &TweenHelper::DOBlendableMoveBy, Defaults(false))
      .Static("DOLocalJump", &TweenHelper::DOLocalJump, Defaults(false));
  // Lua names are case-sensitive: the extensions are spelt DoX, the statics above DOX. The
  // world-space jump, the position shake, the quaternion rotations and DoBlendableRotateBy exist
  // only as extensions.
  Bind<engine::Transform>("engine.Transform")
      .Extension("DoJump", &TweenHelperEx::DoJump, Defaults(false))
      .Extension("DoLocalJump", &TweenHelperEx::DoLocalJump, Defaults(false))
      .Extension("DoLocalMove", &TweenHelperEx::DoLocalMove, Defaults(false))
      .Extension("DoMove", &TweenHelperEx::DoMove)
      .Extension("DoRotate", &TweenHelperEx::DoRotate, Defaults(0))
      .Extension("DoLocalRotate", &TweenHelperEx::DoLocalRotate, Defaults(0))
      .Extension("DoRotateQuaternion", &TweenHelperEx::DoRotateQuaternion)
      .Extension("DoRotateQuaternionByEuler", &TweenHelperEx::DoRotateQuaternionByEuler)
      .Extension("DoLocalRotateQuaternionByEuler", &TweenHelperEx::DoLocalRotateQuaternionByEuler)
      .Extension("DoScale", &TweenHelperEx::DoScale)
      .Extension("DoShakeScale", &TweenHelperEx::DoShakeScale, Defaults(10, 90.0f, true))
      .Extension("DoShakePosition", &TweenHelperEx::DoShakePosition, Defaults(10, 90.0f, true))
      .Extension("DoBlendableLocalRotateBy", &TweenHelperEx::DoBlendableLocalRotateBy, Defaults(0))
      .Extension("DoBlendableRotateBy", &TweenHelperEx::DoBlendableRotateBy, Defaults(0))
      .Extension("DoBlendableLocalMoveBy", &TweenHelperEx::DoBlendableLocalMoveBy, Defaults(false))
      .Extension("DoBlendableMoveBy", &TweenHelperEx::DoBlendableMoveBy, Defaults(false));
}
