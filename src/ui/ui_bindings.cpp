/*
 * Runs the UI toolkit's start-up registration in one fixed sequence. RegisterUiTypes() first
 * registers the component types and the timeline clip types, then hands over to BindUiClasses()
 * and the timeline bindings for the script side. Both functions carry their own run-once guard, so
 * either may be called first and repeated calls cost only a check.
 */
#include "ui/ui_bindings.h"

#include "ui/audio/audio_bindings.h"
#include "ui/audio/audio_controller.h"
#include "ui/audio/shared_audio_pool.h"
#include "ui/canvas/ui_coordinate_convertor.h"
#include "ui/circular/expand_circular_scroll_view.h"
#include "ui/circular/expand_tips_circular_scroll_view.h"
#include "ui/circular/flip_page_circular_scroll_view.h"
#include "ui/effects/clip_proxy.h"
#include "ui/effects/kesh_mask.h"
#include "ui/effects/text_auto_scale.h"
#include "ui/effects/text_gradient.h"
#include "ui/facade/ui_editor.h"
#include "ui/reward/random_drop.h"
#include "ui/screen/screen_safe_area_drawer.h"
#include "ui/scroll/cell.h"
#include "ui/scroll/scroll_view.h"
#include "ui/screen/ui_adapter.h"
#include "ui/timeline/custom_signal_behaviour.h"
#include "ui/timeline/loop_control_behaviour.h"
#include "ui/timeline/timeline_bindings.h"
#include "ui/timeline/timeline_test.h"
#include "ui/tween/one_tween_alpha.h"
#include "ui/widgets/click_widgets.h"
#include "ui/widgets/eraser.h"
#include "ui/widgets/rect_guide.h"
#include "ui/tween/one_tween_group.h"
#include "ui/tween/one_tween_transform.h"

void RegisterUiTypes() {
  // The list runs as the initialiser of a function-local static, so C++ executes it once and makes
  // a second thread wait until it is done. If a step throws, the static stays uninitialised and
  // the next call starts again from the top. Nothing in the list may call RegisterUiTypes()
  // itself, because re-entering the initialisation is undefined behaviour.
  static const bool registered = [] {
    AudioController::RegisterType();
    SharedAudioPool::RegisterType();
    Foundation::UI::UICoordinateConvertor::RegisterType();
    UIAdapter::RegisterType();
    ScreenSafeAreaDrawer::RegisterType();
    UIEditor::RegisterType();
    // The common tween base stands ahead of the concrete tweens; a new tween type belongs below
    // it.
    OneTween::OneTweenBase::RegisterType();
    OneTween::OneTweenAlpha::RegisterType();
    OneTween::OneTweenPosition::RegisterType();
    OneTween::OneTweenRotation::RegisterType();
    OneTween::OneTweenScale::RegisterType();
    OneTween::OneTweenGroup::RegisterType();
    Orrin::UI::SpriteAnimation::RegisterType();
    Orrin::UI::RandomDropItem::RegisterType();
    Orrin::UI::RandomDrop::RegisterType();
    Orrin::UI::ScrollView::RegisterType();
    Orrin::UI::Cell::RegisterType();
    CircularScrollView::UICircularScrollView::RegisterType();
    CircularScrollView::FlipPageCircularScrollView::RegisterType();
    CircularScrollView::ExpandCircularScrollView::RegisterType();
    CircularScrollView::ExpandTipsCircularScrollView::RegisterType();
    TextGradient::RegisterType();
    TextAutoScale::RegisterType();
    ClipProxy::RegisterType();
    KeshMask::RegisterType();
    ClickEventPenetration::RegisterType();
    TransmissionClick::RegisterType();
    engine::EmptyRayCast::RegisterType();
    Eraser::RegisterType();
    RectGuide::RegisterType();
    // Timeline behaviours register as clip types, through RegisterClipType(), not as components.
    CustomSignalBehaviour::RegisterClipType();
    LoopControlBehaviour::RegisterClipType();
    TimelineTest::RegisterType();
    // The script classes follow once the C++ types above are in. If BindUiClasses() already ran by
    // itself, its guard skips it here, while the timeline classes are still bound.
    BindUiClasses();
    BindTimelineClasses();
    return true;
  }();
  (void)registered;
}

// Its guard is separate from the one in RegisterUiTypes(), so it can also run alone. The timeline
// classes are not part of this list. A new binding function needs a line here, or calling this
// leaves its classes unknown to the scripts.
void BindUiClasses() {
  static const bool bound = [] {
    BindUiEngineClasses();
    BindUiHelperClasses();
    BindScreenClasses();
    BindLocalizeClasses();
    BindRewardClasses();
    BindAudioClasses();
    BindTweenHelperClasses();
    BindScrollClasses();
    BindCircularClasses();
    BindEffectClasses();
    BindWidgetClasses();
    return true;
  }();
  (void)bound;
}
